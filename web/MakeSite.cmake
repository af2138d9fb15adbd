# After each link of the web build: the page, the service worker and the app's manifest with the
# build's id and the download's sizes written in, and Brotli and gzip copies of what the browser
# downloads (web/serve.py, or any server that serves precompressed files, sends the one a browser
# accepts; Brotli is a fifth smaller).
# cmake -DSITE=DIR -DWEB=web -DVERSION=X.Y.Z -DBROTLI=/usr/bin/brotli -P web/MakeSite.cmake
file(SIZE "${SITE}/brickloft.wasm" BRICKLOFT_WASM_BYTES)
file(SIZE "${SITE}/brickloft.data" BRICKLOFT_DATA_BYTES)
# The build's id names its files' versions and the service worker's cache: a new build is a new id,
# which the page's next visit finds in a service worker that differs by these bytes.
set(fingerprint "")
foreach(name brickloft.js brickloft.wasm brickloft.data)
  file(SHA256 "${SITE}/${name}" hash)
  string(APPEND fingerprint "${hash}")
endforeach()
file(READ "${WEB}/index.html" page_template)
file(READ "${WEB}/sw.js" worker_template)
string(SHA256 fingerprint "${fingerprint}${page_template}${worker_template}")
string(SUBSTRING "${fingerprint}" 0 16 BRICKLOFT_BUILD_ID)
set(BRICKLOFT_VERSION "${VERSION}")
configure_file("${WEB}/index.html" "${SITE}/index.html" @ONLY)
configure_file("${WEB}/sw.js" "${SITE}/sw.js" @ONLY)
configure_file("${WEB}/manifest.webmanifest" "${SITE}/manifest.webmanifest" @ONLY)
foreach(name index.html brickloft.js brickloft.wasm brickloft.data sw.js manifest.webmanifest)
  execute_process(COMMAND gzip -9 -n -k -f "${SITE}/${name}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${name} failed")
  endif()
  execute_process(COMMAND "${BROTLI}" -q 11 -k -f "${SITE}/${name}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "brotli ${name} failed")
  endif()
endforeach()
