// Which network directory a workstation finds, from the environment and the configuration file,
// and what it is told when there is none.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "requester/requester_config.h"

namespace qx::requester {
namespace {

namespace fs = std::filesystem;

// Sets (or, with nullopt, unsets) the variables that pick the configuration, and puts back what
// was there before.
class Environment {
public:
    // All five variables are saved and cleared before any is set, so the settings of the person
    // running the tests cannot change a result.
    explicit Environment(const std::map<std::string, std::optional<std::string>>& values) {
        for (const char* name :
             {"QX_NETWORK", "QX_REQUESTER", "XDG_CONFIG_HOME", "HOME", "QX_SERVER"}) {
            const char* old = getenv(name);
            // nullopt records that the variable did not exist, which the destructor keeps apart
            // from one that was set but empty.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            unsetenv(name);
        }
        for (const auto& [name, value] : values)
            if (value) setenv(name.c_str(), value->c_str(), 1);
    }
    ~Environment() {
        // Variables that did not exist before are removed again; the others get their old values
        // back.
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

class NetworkDirectoryTest : public ::testing::Test {
protected:
    // Builds a fresh tree of configuration files for each test. The process id in its name keeps
    // test programs running at the same time apart.
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("qx-requester-" + std::to_string(getpid()));
        fs::remove_all(root_);
        // No mode line here: with no daemon given either, the file counts as embedded.
        Write(root_ / "named.conf", "network = /net/named\n");
        // The comment after the value must be cut off, together with the blanks before it.
        Write(root_ / "xdg/quorumix/requester.conf",
              "# the user's own\nnetwork = /net/xdg  # here\n");
        Write(root_ / "home/.config/quorumix/requester.conf",
              "mode = embedded\nnetwork = /net/home\n");
        // A valid configuration that names no directory: Load accepts it, but NetworkDirectory
        // must not.
        Write(root_ / "shared.conf", "mode = shared\ndaemon = 127.0.0.1:4100\n");
        Write(root_ / "damaged.conf", "network = /net/x\ncolour = blue\n");
    }
    void TearDown() override { fs::remove_all(root_); }

    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // The stream is a temporary and closes at the end of the statement, so the text is in the
        // file before a test reads it.
        std::ofstream(file) << text;
    }
    std::string At(const std::string& relative) const { return (root_ / relative).string(); }

    fs::path root_;
};

TEST_F(NetworkDirectoryTest, TheEnvironmentThenTheNamedFileThenTheUsersConfiguration) {
    struct Case {
        std::map<std::string, std::optional<std::string>> env;
        std::string expected;
    };
    // Each case adds or removes one level of the search: QX_NETWORK beats the named file, an empty
    // QX_NETWORK is passed over, the named file beats XDG_CONFIG_HOME, and that beats HOME. An
    // empty XDG_CONFIG_HOME acts like a missing one.
    const Case cases[] = {
        {{{"QX_NETWORK", "/net/env"}, {"QX_REQUESTER", At("named.conf")}}, "/net/env"},
        {{{"QX_NETWORK", ""}, {"QX_REQUESTER", At("named.conf")}, {"XDG_CONFIG_HOME", At("xdg")}},
         "/net/named"},
        {{{"XDG_CONFIG_HOME", At("xdg")}, {"HOME", At("home")}}, "/net/xdg"},
        {{{"XDG_CONFIG_HOME", ""}, {"HOME", At("home")}}, "/net/home"},
        {{{"HOME", At("home")}}, "/net/home"},
    };
    for (const Case& c : cases) {
        // Lives for one round of the loop, so the variables are restored before the next case sets
        // its own.
        Environment env(c.env);
        std::string error;
        auto dir = NetworkDirectory(&error);
        ASSERT_TRUE(dir) << error;
        EXPECT_EQ(*dir, c.expected);
    }
}

TEST_F(NetworkDirectoryTest, NoDirectoryIsToldWithTheFile) {
    struct Case {
        std::map<std::string, std::optional<std::string>> env;
        std::string mentions;
    };
    // The cases cover a named file that is missing, a default path with no file, a shared file
    // without a directory and a damaged file. Each message must name the file concerned.
    const Case cases[] = {
        {{{"QX_REQUESTER", At("missing.conf")}},
         "cannot read the requester configuration " + At("missing.conf")},
        {{{"HOME", At("nobody")}}, At("nobody") + "/.config/quorumix/requester.conf"},
        {{{"QX_REQUESTER", At("shared.conf")}}, At("shared.conf") + " names no network directory"},
        {{{"QX_REQUESTER", At("damaged.conf")}}, At("damaged.conf") + ":2: unknown key colour"},
    };
    for (const Case& c : cases) {
        Environment env(c.env);
        std::string error;
        EXPECT_FALSE(NetworkDirectory(&error)) << c.mentions;
        // Looks for a part of the message, so the wording around it may change.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST_F(NetworkDirectoryTest, TheNetworkEnvironmentNamesThePreferredServerToo) {
    // QX_SERVER is read only when QX_NETWORK gives the directory, so both are set here.
    Environment env({{"QX_NETWORK", "/net/env"}, {"QX_SERVER", "BRAVO"}});
    std::string error;
    auto config = RequesterConfig::Load(&error);
    ASSERT_TRUE(config) << error;
    // The mode comes from the default in RequesterConfig, as Load does not set it on this path.
    EXPECT_EQ(config->mode, RequesterConfig::Mode::Embedded);
    EXPECT_EQ(config->networkDir, "/net/env");
    EXPECT_EQ(config->preferredServer, "BRAVO");
}

}  // namespace
}  // namespace qx::requester
