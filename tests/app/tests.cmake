# The command-line tests run the program itself.
add_dependencies(tests_app plenko)
target_compile_definitions(tests_app PRIVATE PLENKO_EXECUTABLE="$<TARGET_FILE:plenko>"
  PLENKO_MPP_SAMPLES_DIR="${PROJECT_SOURCE_DIR}/../shared/mpp-samples")

# The installed tree and the file types, checked by scripts on a temporary DESTDIR and XDG_DATA_HOME
# (label install: ctest -L install). Both skip with a message when a checker is missing.
add_test(NAME Install.TheTreeHoldsEveryFileInItsPlaceAndEachValidates
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-install ${PROJECT_BINARY_DIR})
add_test(NAME Install.FileTypesAreRecognisedAndOpenWithPlenko
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-mime-types ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/../shared/mpp-samples)
set_tests_properties(Install.TheTreeHoldsEveryFileInItsPlaceAndEachValidates Install.FileTypesAreRecognisedAndOpenWithPlenko
  PROPERTIES LABELS install SKIP_RETURN_CODE 77 TIMEOUT 120)
