# Lays out the sample configurations in the build's data folder (build/bin/PROJECTS) the way the
# configurator does at its first start: only while that PROJECTS folder does not exist yet, so a
# sample you edited or removed stays as you left it.
#   cmake -DSOURCE=data/PROJECTS -DTARGET=build/bin/PROJECTS -P GwSampleProjects.cmake
if(EXISTS "${TARGET}")
    return()
endif()
file(GLOB samples LIST_DIRECTORIES true "${SOURCE}/*")
foreach(sample IN LISTS samples)
    if(IS_DIRECTORY "${sample}")
        get_filename_component(name "${sample}" NAME)
        file(COPY "${sample}/" DESTINATION "${TARGET}/${name}")
        file(MAKE_DIRECTORY "${TARGET}/${name}/bin")
    endif()
endforeach()
