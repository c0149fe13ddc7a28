# Test: the checks of the agreement tables refuse bad entries, each with an error that names it.
# Compiles TableRejects.cpp once as it is, which must succeed, and once per case, which must fail
# with the name of the case's check in the compiler's output.
# Usage: cmake -DCOMPILER=c++ -DSOURCE=TableRejects.cpp -DINCLUDE_DIR=runtime -P CheckTableRejects.cmake

# Case: its name in TableRejects.cpp | the check its error must name
set(cases
  "hram_name_twice|Check_failed_an_HRAM_name_given_twice"
  "hram_name_not_pascal_case|Check_failed_an_HRAM_name_is_h_and_PascalCase"
  "hram_public_buffer|Check_failed_a_variable_is_one_byte_or_a_private_buffer"
  "hram_empty_variable|Check_failed_a_variable_is_one_byte_or_a_private_buffer"
  "hram_public_after_private|Check_failed_a_public_variable_after_a_private_one"
  "hram_past_the_end|Check_failed_the_HRAM_variables_reach_past_HRAM"
  "state_value_twice|Check_failed_a_second_value_with_the_same_number"
  "state_name_twice|Check_failed_a_name_given_twice"
  "model_value_twice|Check_failed_a_second_value_with_the_same_number"
  "tape_past_wram|Check_failed_the_tape_must_lie_in_WRAM"
  "tape_below_wram|Check_failed_the_tape_must_lie_in_WRAM"
  "colour_tape_past_wram|Check_failed_the_colour_models_tape_must_hold_TAPE_SIZE_to_32768_cells"
  "colour_tape_below_the_tape|Check_failed_the_colour_models_tape_must_hold_TAPE_SIZE_to_32768_cells"
  "keyboard_key_twice|Check_failed_a_key_appears_twice"
  "keyboard_printable_missing|Check_failed_a_printable_byte_has_no_key"
  "keyboard_special_missing|Check_failed_the_newline_end_of_input_and_delete_keys_are_all_needed"
  "keyboard_control_byte|Check_failed_a_key_outside_32_to_126_that_is_no_special_key"
  "keyboard_row_too_long|Check_failed_a_keyboard_row_needs_1_to_20_keys"
  "keyboard_empty_row|Check_failed_a_keyboard_row_needs_1_to_20_keys"
  "keyboard_row_too_wide|Check_failed_a_row_takes_more_columns_than_the_screen"
  "keyboard_line_room|Check_failed_the_line_room_is_1_to_254_bytes")

function(compile case result_variable output_variable)
  execute_process(
    COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${INCLUDE_DIR} -DCASE_${case} ${SOURCE}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${result_variable} ${result} PARENT_SCOPE)
  set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()

compile(none result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "TableRejects.cpp does not compile without a case:\n${output}")
endif()
set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 expected)
  compile(${name} result output)
  string(FIND "${output}" "${expected}" found)
  if(result EQUAL 0 OR found EQUAL -1)
    list(APPEND failures "${name}: expected a failure naming ${expected}, got status ${result}:\n${output}")
  endif()
endforeach()
if(failures)
  string(REPLACE ";" "\n" failures "${failures}")
  message(FATAL_ERROR "${failures}")
endif()
