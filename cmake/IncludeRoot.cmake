# Each layer's headers are reached as "<folder>/<header>.h" from the source
# root, but only by targets that link the layer: every folder gets an include
# root of its own in the build tree, holding one link to the folder, and the
# target adds that root. A file that includes a layer its target doesn't link
# fails to compile rather than to link.
#
#   molvek_include_root(molvek_text workbench/text)        # PUBLIC
#   molvek_include_root(text_tests tests PRIVATE)
function(molvek_include_root target folder)
  set(scope PUBLIC)
  if(ARGC GREATER 2)
    set(scope ${ARGV2})
  endif()
  string(REPLACE "/" "_" root_name ${folder})
  set(root ${CMAKE_BINARY_DIR}/include/${root_name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  if(NOT EXISTS ${root}/${folder})
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${root}>)
endfunction()
