# Delivery of the report: the clipboard and the message box (Windows only).
set(delivery_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(tessavel_report PRIVATE
  ${delivery_dir}/clipboard_text.cpp
  ${delivery_dir}/owner_window.cpp
  ${delivery_dir}/own_report_mark.cpp
  ${delivery_dir}/summary_box.cpp)
target_link_libraries(tessavel_report PUBLIC user32 kernel32
  # The name our report's mark is registered under.
  PRIVATE tessavel_product_facts)

tessavel_add_test(clipboard_text_test
  SOURCES ${delivery_dir}/tests/clipboard_text_test.cpp
  LIBRARIES tessavel_report tessavel_testing_windows
  CLIPBOARD)
tessavel_add_test(summary_box_test
  SOURCES ${delivery_dir}/tests/summary_box_test.cpp
  LIBRARIES tessavel_report tessavel_testing_windows
  CLIPBOARD)
