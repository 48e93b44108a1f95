# The library target of a source follows from its path alone (see CONVENTIONS.md):
#   src/platform                         -> plenko_platform
#   src/exchange, src/mpp (outside ui/)  -> plenko_io
#   any folder named ui/                 -> plenko_ui
#   every other folder but src/app       -> plenko_core

# Precompiled headers. One QtCore-level header is built once, for plenko_platform, and every other core
# library reuses it; the GUI one serves plenko_ui alone. A precompiled header costs about as much as
# compiling a few sources, so a target with fewer sources than this goes without one.
set(PLENKO_PCH_MIN_SOURCES 3)
set(PLENKO_CORE_PCH <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant> <QtCore/QList> <QtCore/QHash>
                    <QtCore/QMap> <QtCore/QByteArray> <QtCore/QDateTime> <memory> <vector> <functional> <cstdint>)
set(PLENKO_GUI_PCH ${PLENKO_CORE_PCH} <QtGui/QColor> <QtGui/QImage> <QtGui/QPainter> <QtGui/QFont>
                   <QtWidgets/QWidget>)

# Unity builds: each library and test program compiles its sources in batches of up to
# PLENKO_UNITY_BATCH_SIZE, one compiler run a batch, so that the Qt, standard and model headers are parsed
# once a batch rather than once a source (that parsing is most of a source's compile time here).
# Sources of one batch share a translation unit, so the names a .cpp declares for itself at file scope
# (anonymous namespaces, static functions, macros) must not clash within a batch: scripts/unity-batches
# reads those names when CMake configures and keeps sources that share one in different batches. If a
# clash slips through (the scan is rough), re-run CMake after the edit that made it, rename the helper,
# or list the source in cmake/unity-exclude.txt to compile it alone. -DPLENKO_UNITY_BUILD=OFF compiles
# every source alone (to check a file's own includes, or to rebuild one file at a time while editing).
option(PLENKO_UNITY_BUILD "Compile the sources of each target in batches (unity build)" ON)
set(PLENKO_UNITY_BATCH_SIZE 16 CACHE STRING "Most sources in one unity batch")
find_package(Python3 COMPONENTS Interpreter)
if(PLENKO_UNITY_BUILD AND NOT Python3_Interpreter_FOUND)
  message(STATUS "No Python 3 to plan the unity batches: every source is compiled alone")
  set(PLENKO_UNITY_BUILD OFF)
endif()
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/unity-exclude.txt PLENKO_UNITY_EXCLUDE REGEX "^[^#]")
list(TRANSFORM PLENKO_UNITY_EXCLUDE STRIP)
list(TRANSFORM PLENKO_UNITY_EXCLUDE PREPEND ${PROJECT_SOURCE_DIR}/)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/cmake/unity-exclude.txt ${PROJECT_SOURCE_DIR}/scripts/unity-batches)

# Compiles the .cpp sources of a target in unity batches planned by scripts/unity-batches; the sources
# of cmake/unity-exclude.txt, and any batch of one, are compiled alone.
function(plenko_unity_build target)
  if(NOT PLENKO_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(units "")
  foreach(f IN LISTS sources)
    if(f MATCHES "\\.cpp$")
      cmake_path(ABSOLUTE_PATH f BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
      if(NOT path IN_LIST PLENKO_UNITY_EXCLUDE)
        list(APPEND units ${path})
      endif()
    endif()
  endforeach()
  list(LENGTH units count)
  if(count LESS 2)
    return()
  endif()
  set(plan ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity_batches.txt)
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/unity-batches
            --size ${PLENKO_UNITY_BATCH_SIZE} --output ${plan} ${units}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "scripts/unity-batches failed for ${target}")
  endif()
  file(STRINGS ${plan} lines)
  set(members "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^(-?[0-9]+)\t(.*)$" _ "${line}")
    list(APPEND members_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    list(APPEND batches ${CMAKE_MATCH_1})
  endforeach()
  list(REMOVE_DUPLICATES batches)
  foreach(batch IN LISTS batches)
    list(LENGTH members_${batch} n)
    if(batch GREATER_EQUAL 0 AND n GREATER 1)
      set_source_files_properties(${members_${batch}} TARGET_DIRECTORY ${target}
                                  PROPERTIES UNITY_GROUP ${target}_${batch})
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # GCC takes an included .cpp for a header and warns when a class defined there has a member of an
  # anonymous-namespace type, which is sound in a .cpp of its own.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Number of translation units among a list of sources.
function(plenko_count_units out)
  set(count 0)
  foreach(f IN LISTS ARGN)
    if(f MATCHES "\\.(cpp|cc|cxx)$")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  set(${out} ${count} PARENT_SCOPE)
endfunction()

# Turns AUTOMOC on for a target only when one of its sources declares a Qt meta-object (Q_OBJECT,
# Q_GADGET, Q_NAMESPACE); elsewhere moc would only scan every header and compile an empty file.
# The sources are read when CMake configures: re-run it after adding the first such class to a target.
function(plenko_automoc_if_needed target)
  foreach(f IN LISTS ARGN)
    if(EXISTS ${f})
      file(STRINGS ${f} meta REGEX "Q_(OBJECT|GADGET|NAMESPACE)\\b" LIMIT_COUNT 1)
      if(meta)
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
        return()
      endif()
    endif()
  endforeach()
endfunction()

# Gives a target the precompiled header of its kind: PCH CORE reuses the one shared core header, PCH
# GUI builds the GUI one, PCH OWN_CORE builds the shared core header itself (plenko_platform).
function(plenko_target_pch target kind)
  get_target_property(sources ${target} SOURCES)
  plenko_count_units(units ${sources})
  if(kind STREQUAL "CORE")
    if(units GREATER 0 AND TARGET plenko_platform)
      target_precompile_headers(${target} REUSE_FROM plenko_platform)
    endif()
  elseif(units GREATER_EQUAL PLENKO_PCH_MIN_SOURCES)
    if(kind STREQUAL "OWN_CORE")
      target_precompile_headers(${target} PRIVATE ${PLENKO_CORE_PCH})
    elseif(kind STREQUAL "GUI")
      target_precompile_headers(${target} PRIVATE ${PLENKO_GUI_PCH})
    endif()
  endif()
endfunction()

# Adds a static library from a list of sources; an empty list still makes a linkable target.
function(plenko_add_library name)
  cmake_parse_arguments(ARG "" "PCH" "SOURCES;PUBLIC" ${ARGN})
  if(NOT ARG_SOURCES)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// ${name} has no sources yet\n")
    endif()
    add_library(${name} STATIC ${stub})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
    plenko_automoc_if_needed(${name} ${ARG_SOURCES})
    plenko_unity_build(${name})
    if(ARG_PCH)
      plenko_target_pch(${name} ${ARG_PCH})
    endif()
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC})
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
