# The Windows build's own tests, run under Wine by scripts/test-windows.sh: the VST3 loaded through
# JUCE's VST3 hosting, as a Windows host loads it.
grolt_add_test_executable(grolt_windows_host_tests windows/WindowsHostTests.cpp)
add_dependencies(grolt_windows_host_tests Grolt_VST3)
