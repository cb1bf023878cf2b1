/*
 * Checks where the program looks for its own data and for the user's and system's settings, and
 * that folders can be created. The XDG tests steer the results through environment variables,
 * which stay set for the rest of the process.
 */
#include "platform/paths/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(Paths, ProgramFolderHoldsThisTest) {
  EXPECT_TRUE(std::filesystem::exists(Platform::ProgramFolder() + "/test_platform_paths"));
  EXPECT_EQ(Platform::DataResourcesFolder(), Platform::ProgramFolder() + "/data/resources");
}

TEST(Paths, XdgFoldersFallBackToHome) {
  setenv("HOME", "/home/someone", 1);
  setenv("XDG_DATA_HOME", "relative/not/used", 1);
  EXPECT_EQ(Platform::UserDataFolder(), "/home/someone/.local/share");
  setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(Platform::UserDataFolder(), "/srv/data");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(Platform::UserConfigFolder(), "/home/someone/.config");
  // Relative and empty entries are dropped and the order of the others is kept, so four entries
  // leave /a and /b.
  setenv("XDG_CONFIG_DIRS", "/a:rel::/b", 1);
  EXPECT_EQ(Platform::SystemConfigFolders(), (std::vector<std::string>{"/a", "/b"}));
  unsetenv("XDG_CONFIG_DIRS");
  EXPECT_EQ(Platform::SystemConfigFolders(), (std::vector<std::string>{"/etc/xdg"}));
}

TEST(Paths, MakeFoldersCreatesParents) {
  // The process id keeps test programs that run at the same time out of each other's folders.
  const std::string root = testing::TempDir() + "paths_test_" + std::to_string(getpid());
  EXPECT_TRUE(Platform::MakeFolders(root + "/x/y/z"));
  EXPECT_TRUE(std::filesystem::is_directory(root + "/x/y/z"));
  EXPECT_TRUE(Platform::MakeFolders(root + "/x/y/z"));  // already there
  std::filesystem::remove_all(root);
}

}  // namespace
