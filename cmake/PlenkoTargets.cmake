# The library target of a source follows from its path alone (see CONVENTIONS.md):
#   src/platform                         -> plenko_platform
#   src/exchange, src/mpp (outside ui/)  -> plenko_io
#   any folder named ui/                 -> plenko_ui
#   every other folder but src/app       -> plenko_core

# Adds a static library from a list of sources; an empty list still makes a linkable target.
function(plenko_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PCH" ${ARGN})
  if(NOT ARG_SOURCES)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// ${name} has no sources yet\n")
    endif()
    set(ARG_SOURCES ${stub})
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC})
  if(ARG_PCH)
    target_precompile_headers(${name} PRIVATE ${ARG_PCH})
  endif()
endfunction()

# Sorts the sources of src/ into the four library lists.
function(plenko_collect_sources)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h)
  set(platform "")
  set(core "")
  set(io "")
  set(ui "")
  foreach(f IN LISTS all)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${f})
    if(rel MATCHES "^app/")
      continue()
    elseif(rel MATCHES "(^|/)ui/")
      list(APPEND ui ${f})
    elseif(rel MATCHES "^platform/")
      list(APPEND platform ${f})
    elseif(rel MATCHES "^(exchange|mpp)/")
      list(APPEND io ${f})
    else()
      list(APPEND core ${f})
    endif()
  endforeach()
  set(PLENKO_PLATFORM_SOURCES ${platform} PARENT_SCOPE)
  set(PLENKO_CORE_SOURCES ${core} PARENT_SCOPE)
  set(PLENKO_IO_SOURCES ${io} PARENT_SCOPE)
  set(PLENKO_UI_SOURCES ${ui} PARENT_SCOPE)
endfunction()
