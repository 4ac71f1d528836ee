# A unit suite built for Windows (a GoogleTest program of the Windows build's
# tests/) run under Wine: "UnitSuiteTest.sh PROGRAM [FILTER]", FILTER a
# --gtest_filter value. The suite's own output is shown; its exit status is
# the test's.
source "$(dirname "$0")/WineHost.sh"
program=${1:?}
filter=${2:-*}
# The DLLs come from the module folder (Wine's search path). Qt looks for its
# plug-ins (platforms, styles, image formats) beside the program only: Wine
# passes no QT_* variable, such as QT_PLUGIN_PATH, to a Windows program.
export WINEPATH
WINEPATH=$(windows_path "$bin")
cp -ru "$bin/platforms" "$bin/styles" "$bin/imageformats" "$(dirname "$program")/"
status=0
timeout 600 wine "$program" --gtest_filter="$filter" >"$work/suite.txt" 2>&1 || status=$?
tr -d '\r' <"$work/suite.txt"
exit "$status"
