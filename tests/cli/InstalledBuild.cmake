# Test: a newcomer's first build with the installed tools, in a folder of their own. The install
# puts zorvBuild and RGBFIX.EXE in PREFIX/bin and head.gb.bin in PREFIX/share/zorv/; zorvBuild,
# run from the user's folder with PREFIX/bin on PATH, fails there until head.gb.bin is copied in
# beside the programs, and then writes the ROM.
# Usage: cmake -DBUILD_DIR=build -DSCRATCH=dir -P InstalledBuild.cmake

set(prefix ${SCRATCH}/prefix)
set(folder ${SCRATCH}/my-programs)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${folder})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${error}")
endif()
foreach(file bin/zorvBuild bin/RGBFIX.EXE share/zorv/head.gb.bin)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()
file(WRITE ${folder}/greet.bf "++++++++[>+++++++++<-]>.")

function(build_in_folder output_variable result_variable)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${prefix}/bin:$ENV{PATH}" zorvBuild mine.gb greet.bf
                  WORKING_DIRECTORY ${folder} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${output_variable} "${output}" PARENT_SCOPE)
  set(${result_variable} ${result} PARENT_SCOPE)
endfunction()

build_in_folder(output result)
if(result EQUAL 0 OR NOT output MATCHES "Failed to open file head.gb.bin")
  message(FATAL_ERROR "without head.gb.bin in the folder: status ${result}, expected the head image's refusal:\n${output}")
endif()
file(COPY ${prefix}/share/zorv/head.gb.bin DESTINATION ${folder})
build_in_folder(output result)
if(NOT result EQUAL 0 OR NOT EXISTS ${folder}/mine.gb)
  message(FATAL_ERROR "with head.gb.bin copied in: status ${result}, no ROM or a failure:\n${output}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
