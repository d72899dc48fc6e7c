// Dirshow as a process, with a stand-in xdg-open on PATH that records its
// arguments and succeeds or fails. No display is set, so no box can block.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

struct Outcome {
  int exit_code = -1;
  std::string err;
  bool opener_ran = false;
  std::string opened;  // the stand-in's arguments, one per line
};

class DirshowProcess {
 public:
  DirshowProcess() : dir_(fs::temp_directory_path() / ("dirshow-" + std::to_string(::getpid()))) {
    fs::create_directories(dir_ / "bin");
  }
  ~DirshowProcess() { fs::remove_all(dir_); }

  // A stand-in xdg-open that records each argument on a line and exits with `code`.
  void InstallOpener(int code) const {
    const fs::path opener = dir_ / "bin" / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                          << (dir_ / "opened").string() << "'\nexit " << code << "\n";
    fs::permissions(opener, fs::perms::owner_all);
  }

  const fs::path& Dir() const { return dir_; }

  Outcome Start(const std::vector<std::string>& args) const {
    const std::string program = std::string(MOLVEK_PROGRAM_FOLDER) + "/Dirshow";
    std::vector<std::string> argv_s{program};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);
    // No DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM: no box. PATH holds the
    // stand-in's folder alone, so the system's own xdg-open is never found.
    std::string path = "PATH=" + (dir_ / "bin").string();
    std::vector<char*> envp{path.data(), nullptr};
    const std::string err_file = (dir_ / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    Outcome run;
    fs::remove(dir_ / "opened");
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.err = Slurp(dir_ / "err");
    run.opener_ran = fs::exists(dir_ / "opened");
    run.opened = Slurp(dir_ / "opened");
    return run;
  }

 private:
  fs::path dir_;
};

struct ProgramCase {
  const char* name;
  std::vector<std::string> args;
  int opener_exit;     // -1: no xdg-open on PATH
  std::string opened;  // what the stand-in got, one argument per line
  std::string err;     // standard error
};
void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

class DirshowProgram : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(DirshowProgram, OpensTheCutPathAndReportsARefusal) {
  DirshowProcess process;
  if (GetParam().opener_exit >= 0) process.InstallOpener(GetParam().opener_exit);
  const Outcome run = process.Start(GetParam().args);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.opened, GetParam().opened);
  EXPECT_EQ(run.opener_ran, GetParam().opener_exit >= 0);
  EXPECT_EQ(run.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirshowProgram,
    ::testing::Values(
        ProgramCase{"folder_as_one_argument",
                    {"/tmp/a folder with 'quotes' \"and\" $HOME"},
                    0,
                    "/tmp/a folder with 'quotes' \"and\" $HOME\n",
                    ""},
        ProgramCase{"file_opens_its_folder", {"/home/ana/report.txt"}, 0, "/home/ana/\n", ""},
        ProgramCase{"further_arguments_ignored", {"/srv/data", "/etc"}, 0, "/srv/data\n", ""},
        ProgramCase{"refusal_is_reported", {"/no/such/file.txt"}, 2, "/no/such/\n", "Not found: /no/such/\n"},
        ProgramCase{"no_argument_refused", {}, 1, "\n", "Not found: \n"},
        ProgramCase{"no_opener_on_path", {"/srv/data"}, -1, "", "Not found: /srv/data\n"},
        ProgramCase{"leading_dash_is_no_option", {"--help"}, 0, "./--help\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Paths below the test's folder, which holds the folders my.dir/sub and
// .config/app and the file my.dir/report.txt: a folder that exists opens as
// it is, dots or not; any other path is cut after its last separator.
struct FolderCase {
  const char* name;
  std::string below;   // the argument, below the test's folder
  std::string opened;  // what the opener gets, below the test's folder
};
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class DirshowFolders : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DirshowFolders, OpensAnExistingFolderAsItIs) {
  DirshowProcess process;
  process.InstallOpener(0);
  fs::create_directories(process.Dir() / "my.dir" / "sub");
  fs::create_directories(process.Dir() / ".config" / "app");
  std::ofstream(process.Dir() / "my.dir" / "report.txt") << "text\n";
  const std::string base = process.Dir().string() + "/";
  const Outcome run = process.Start({base + GetParam().below});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.opened, base + GetParam().opened + "\n");
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, DirshowFolders,
                         ::testing::Values(FolderCase{"folder_below_a_dotted_one", "my.dir/sub", "my.dir/sub"},
                                           FolderCase{"dotted_folder", "my.dir", "my.dir"},
                                           FolderCase{"hidden_folder", ".config", ".config"},
                                           FolderCase{"below_a_hidden_folder", ".config/app", ".config/app"},
                                           FolderCase{"closing_separator", "my.dir/sub/", "my.dir/sub/"},
                                           FolderCase{"file_opens_its_folder", "my.dir/report.txt", "my.dir/"},
                                           FolderCase{"missing_path_is_cut", "my.dir/gone", "my.dir/"},
                                           FolderCase{"missing_dotted_folder_is_cut", "gone.dir/sub",
                                                      "gone.dir/"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DirshowProgram, CutsA300CharacterPathTo255) {
  DirshowProcess process;
  process.InstallOpener(1);
  const std::string path = "/" + std::string(299, 'p');
  const Outcome run = process.Start({path});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.opened, path.substr(0, 255) + "\n");
  EXPECT_EQ(run.err, "Not found: " + path.substr(0, 255) + "\n");
}

}  // namespace
