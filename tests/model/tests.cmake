# Python's plistlib reads the native file our writer makes: a GoogleTest case writes it into the build
# folder, then check_native_file.py checks its header and reads both of its archives.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME NativeFile.WriteForPlistlib
    COMMAND tests_model --gtest_filter=RichProject.WritesNativeFileForPlistlib
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(NativeFile.WriteForPlistlib PROPERTIES
    FIXTURES_SETUP native_file_output
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=UTC")
  add_test(NAME NativeFile.PlistlibReadsWriterOutput
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/model/check_native_file.py
            ${CMAKE_CURRENT_BINARY_DIR}/output/native/plan.plp6)
  set_tests_properties(NativeFile.PlistlibReadsWriterOutput PROPERTIES
    FIXTURES_REQUIRED native_file_output)
endif()

# The same with Python's zlib for a file whose archive was deflated in blocks on several threads.
if(Python3_Interpreter_FOUND)
  add_test(NAME NativeFile.WriteLargeForPython
    COMMAND tests_model --gtest_filter=LargeNativeFile.WritesNativeFileForPython
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(NativeFile.WriteLargeForPython PROPERTIES
    FIXTURES_SETUP large_native_file_output
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=UTC")
  add_test(NAME NativeFile.PythonReadsLargeWriterOutput
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/model/check_large_native_file.py
            ${CMAKE_CURRENT_BINARY_DIR}/output/native/large.plp6)
  set_tests_properties(NativeFile.PythonReadsLargeWriterOutput PROPERTIES
    FIXTURES_REQUIRED large_native_file_output)
endif()

# The check of commands against their inverses reads the sample files beside the checkout.
target_link_libraries(${target} PRIVATE plenko_mpp_fixtures)
target_compile_definitions(${target} PRIVATE PLENKO_MPP_SAMPLES_DIR="${PROJECT_SOURCE_DIR}/../shared/mpp-samples")
# The snapshots of whole projects that the check takes after every step are its cost: they are compiled with
# the optimiser, as the code under test is.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/model/ModelSnapshot.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/model/CommandInverses.cpp
  TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "-O2")
