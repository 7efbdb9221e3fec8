// A program run as a child as the solver's callers run it: it gets the data folder and the
// environment it is given, its output and errors come back apart with its exit status, and none of
// the parent's other open files (a store and its lock, say) reach it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "src/ChildProgram.h"

namespace {

TEST(ChildProgram, TheDataFolderGoesOnAsAssetsTheOneGivenBeforeTheOneOfTheRun) {
  lasso::RecordRunDataDir("/data/of/the/run");
  lasso::ChildProgram ofTheRun({"validate-levels"}, "/bin/echo");
  lasso::ChildProgram given({"validate-levels"}, "/bin/echo", "/another/data");
  ofTheRun.Wait();
  given.Wait();
  EXPECT_EQ(ofTheRun.out(), "validate-levels --assets /data/of/the/run\n");
  EXPECT_EQ(given.out(), "validate-levels --assets /another/data\n");
  lasso::RecordRunDataDir("");
  lasso::ChildProgram none({"validate-levels"}, "/bin/echo");
  none.Wait();
  EXPECT_EQ(none.out(), "validate-levels\n");
}

TEST(ChildProgram, ItsErrorsAndExitStatusComeBackApartFromItsOutput) {
  lasso::ChildProgram child({"-c", "echo report; echo 'lasso: broken' >&2; exit 3"}, "/bin/sh");
  child.Wait();
  EXPECT_TRUE(child.exited());
  EXPECT_EQ(child.exitStatus(), 3);
  EXPECT_EQ(child.signal(), 0);
  EXPECT_EQ(child.out(), "report\n");
  EXPECT_EQ(child.err(), "lasso: broken\n");
  EXPECT_TRUE(child.Poll());  // and stays ended
}

TEST(ChildProgram, AVariableGivenReplacesTheParentsOwn) {
  setenv("LASSO_CHILD_TEST", "parent", 1);
  lasso::ChildProgram child({"-c", "echo \"$LASSO_CHILD_TEST\"; env | grep -c '^LASSO_CHILD_TEST='"},
                            "/bin/sh", {}, {"LASSO_CHILD_TEST=child"});
  child.Wait();
  unsetenv("LASSO_CHILD_TEST");
  EXPECT_EQ(child.out(), "child\n1\n");
}

TEST(ChildProgram, NoOtherOpenFileOfTheParentReachesIt) {
  // A file opened without close-on-exec, as a library might open it.
  const int file = open("/dev/null", O_RDONLY);
  ASSERT_GT(file, 2);
  const std::string fd = std::to_string(file);
  lasso::ChildProgram child(
      {"-c", "[ -e /proc/$$/fd/" + fd +
                 " ] && echo inherited || echo closed; read line && echo read || echo no input"},
      "/bin/sh");
  child.Wait();
  close(file);
  EXPECT_EQ(child.out(), "closed\nno input\n");
}

TEST(ChildProgram, AProgramThatCannotStartIsAnError) {
  EXPECT_THROW(lasso::ChildProgram({}, "/no/such/program"), std::runtime_error);
}

}  // namespace
