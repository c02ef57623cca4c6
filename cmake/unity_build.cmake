# SPDX-License-Identifier: MIT
# The sources that a unity build (CMAKE_UNITY_BUILD) compiles on their own:
# each defines a name at file scope, most in an anonymous namespace, that
# another source of its target also defines or brings in (a second kRun, Op,
# cloudOf or writeFile in one unit). Listed as target and source, from the top.
set(voskelin_compiled_alone
  voskelin_text_files platform/text_files/text_file_write.cpp
  voskelin_engine_tests tests/engine/text_cloud_stream_test.cpp
  voskelin_model_tests tests/memo/model/text_store_test.cpp
  voskelin_window_tests tests/memo/view/lazy_memo_test.cpp
  voskelin_window_tests tests/windows/memo_roles_test.cpp
  voskelin_window_tests tests/windows/open_files_test.cpp
)
while(voskelin_compiled_alone)
  list(POP_FRONT voskelin_compiled_alone target source)
  if(TARGET ${target})
    set_source_files_properties(${PROJECT_SOURCE_DIR}/${source} TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endwhile()
