# Python's plistlib, written by others than us, reads the archive our keyed-archive writer makes: a
# GoogleTest case writes it into the build folder, then check_archive.py reads and checks it.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME KeyedArchive.WriteForPlistlib
    COMMAND tests_platform --gtest_filter=KeyedArchiveFixtureTest.WritesArchiveForPlistlib
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(KeyedArchive.WriteForPlistlib PROPERTIES
    FIXTURES_SETUP keyed_archive_output
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=UTC")
  add_test(NAME KeyedArchive.PlistlibReadsWriterOutput
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/platform/check_archive.py
            ${CMAKE_CURRENT_BINARY_DIR}/output/archives/writer_output.plist)
  set_tests_properties(KeyedArchive.PlistlibReadsWriterOutput PROPERTIES
    FIXTURES_REQUIRED keyed_archive_output)
endif()
