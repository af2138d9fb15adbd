# After each link of the web build: the page with the download's sizes written in, and gzip copies
# of what the browser downloads (web/serve.py sends those to browsers that accept them).
# cmake -DSITE=DIR -DPAGE=web/index.html -P web/MakeSite.cmake
file(SIZE "${SITE}/brickloft.wasm" BRICKLOFT_WASM_BYTES)
file(SIZE "${SITE}/brickloft.data" BRICKLOFT_DATA_BYTES)
configure_file("${PAGE}" "${SITE}/index.html" @ONLY)
foreach(name index.html brickloft.js brickloft.wasm brickloft.data)
  execute_process(COMMAND gzip -9 -n -k -f "${SITE}/${name}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${name} failed")
  endif()
endforeach()
