# The MPP tests build their files with the fixture writer and read the sample files beside the checkout.
target_link_libraries(${target} PRIVATE plenko_mpp_fixtures)
target_compile_definitions(${target} PRIVATE PLENKO_MPP_SAMPLES_DIR="${PROJECT_SOURCE_DIR}/../shared/mpp-samples")
