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
