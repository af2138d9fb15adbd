# The game's page list, made from the templates themselves: every src/scenes/pages/*Template.cpp is
# a page template whose class registers itself with `static PageRegistration Registration()`
# (scenes/kit/PageRegistration.h). A new template is found at the next build (CONFIGURE_DEPENDS);
# nothing else lists it. The order the pages draw in is each registration's own `order`.
function(brickloft_game_page_list out_var)
  file(GLOB templates CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/scenes/pages/*Template.cpp)
  list(SORT templates)
  set(includes "")
  set(calls "")
  foreach(template ${templates})
    get_filename_component(name ${template} NAME_WE)
    string(APPEND includes "#include \"scenes/pages/${name}.h\"\n")
    string(APPEND calls "        ${name}::Registration(),\n")
  endforeach()
  set(list_file ${CMAKE_BINARY_DIR}/generated/GamePageList.cpp)
  # file(CONFIGURE) rewrites the file only when the list changed, so nothing rebuilds needlessly.
  file(CONFIGURE OUTPUT ${list_file} @ONLY CONTENT
"// Made by cmake/GamePageList.cmake from the templates in src/scenes/pages/; do not edit.
#include \"scenes/GamePages.h\"

@includes@
std::vector<PageRegistration> GamePages::Registrations() {
    return {
@calls@    };
}
")
  set(${out_var} ${list_file} PARENT_SCOPE)
endfunction()
