// The requester configuration and the network description: what is read, and what is refused.
#include <fstream>

#include "engine.h"
#include "support.h"

namespace qx::network::testing {
namespace {

namespace fs = std::filesystem;

TEST(RequesterConfigTest, ReadsTheFileAndTheEnvironmentOverrides) {
    TempDir dir;
    fs::path file = dir.Path() / "requester.conf";
    // The temporary stream is destroyed at the end of the statement, which writes out and closes
    // the file before FromFile reads it. The comment behind ALPHA must not become part of the
    // server's name.
    std::ofstream(file) << "# comment\nmode = shared\ndaemon = 127.0.0.1:4100\nserver = ALPHA  # "
                           "preferred\nnt_logon = MARY\n";
    std::string error;
    auto config = RequesterConfig::FromFile(file.string(), &error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->mode, RequesterConfig::Mode::Shared);
    EXPECT_EQ(config->daemonPort, 4100);
    EXPECT_EQ(config->preferredServer, "ALPHA");
    EXPECT_EQ(config->ntLogonName, "MARY");
    {
        // A QX_NETWORK inherited from the surroundings would take precedence, as the next block
        // shows, so it is blanked while QX_REQUESTER is tried.
        ScopedEnv unsetNetwork("QX_NETWORK", "");
        ScopedEnv requester("QX_REQUESTER", file.string());
        auto loaded = RequesterConfig::Load(&error);
        ASSERT_TRUE(loaded) << error;
        EXPECT_EQ(loaded->daemonPort, 4100);
    }
    {
        // QX_NETWORK alone is enough: it selects embedded mode and gives the directory, without a
        // configuration file.
        ScopedEnv network("QX_NETWORK", "/some/network");
        auto loaded = RequesterConfig::Load(&error);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->mode, RequesterConfig::Mode::Embedded);
        EXPECT_EQ(loaded->networkDir, "/some/network");
    }
    fs::path saved = dir.Path() / "saved.conf";
    ASSERT_TRUE(config->Save(saved.string(), &error));
    // Reads back what Save wrote, so a setting that Save leaves out or FromFile cannot parse shows
    // up here.
    auto again = RequesterConfig::FromFile(saved.string(), &error);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->daemonHost, "127.0.0.1");
    EXPECT_EQ(again->ntLogonName, "MARY");
}

TEST(RequesterConfigTest, DamagedFilesAreRefusedWithTheLine) {
    TempDir dir;
    // In order: an unknown mode, a daemon without a port, a port above 65535, an unknown key, the
    // two modes without the daemon or directory they need, and a line without an equals sign.
    const char* bad[] = {"mode = sideways\n", "daemon = nohost\n", "daemon = h:70000\n",
                         "colour = red\n",    "mode = shared\n",   "mode = embedded\n",
                         "just text\n"};
    for (const char* text : bad) {
        fs::path file = dir.Path() / "r.conf";
        std::ofstream(file, std::ios::trunc) << text;
        // A new string for each file, so that a message left from the one before cannot pass for
        // this one's.
        std::string error;
        EXPECT_FALSE(RequesterConfig::FromFile(file.string(), &error)) << text;
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(RequesterConfig::FromFile((dir.Path() / "missing").string(), &error));
}

TEST(DescriptionTest, RoundTripsAndRefusesDamage) {
    TempDir dir;
    CreateFourServers(dir.Path());
    NetworkDescription d;
    std::string error;
    ASSERT_TRUE(LoadDescription(dir.Path().string(), &d, &error)) << error;
    ASSERT_EQ(d.servers.size(), 4u);
    // The servers are checked by index, so loading has to keep the order in which FourServers
    // lists them.
    EXPECT_EQ(d.servers[1].kind, ServerKind::NetWare4);
    EXPECT_EQ(d.servers[2].shares.size(), 1u);
    EXPECT_FALSE(d.servers[3].meteringLoaded);
    EXPECT_TRUE(d.servers[3].volumes[1].macintosh);
    // A second creation in the same directory must fail and not overwrite the network that is
    // there.
    EXPECT_FALSE(CreateNetwork(dir.Path().string(), FourServers(), "", &error));  // already there

    // The first three break the JSON or its overall shape. The others are well-formed with one bad
    // value each: a lower-case name, an unknown kind, a network number that is not hexadecimal, an
    // answer of 7, a volume name with a path in it, and two servers of the same name, whose
    // network numbers differ so that only the name clashes.
    const char* damaged[] = {
        "{",
        "[]",
        "{\"servers\": 3}",
        "{\"servers\": [{\"name\": \"alpha\", \"kind\": \"NW3\", \"network\": \"0000A001\"}]}",
        "{\"servers\": [{\"name\": \"A\", \"kind\": \"NW5\", \"network\": \"0000A001\"}]}",
        "{\"servers\": [{\"name\": \"A\", \"kind\": \"NW3\", \"network\": \"XYZ\"}]}",
        "{\"servers\": [{\"name\": \"A\", \"kind\": \"NT\", \"network\": \"0000A001\", "
        "\"reg_init_answer\": 7}]}",
        "{\"servers\": [{\"name\": \"A\", \"kind\": \"NW3\", \"network\": \"0000A001\", "
        "\"volumes\": [{\"name\": \"../X\"}]}]}",
        "{\"servers\": [{\"name\": \"A\", \"kind\": \"NW3\", \"network\": \"0000A001\"},"
        " {\"name\": \"A\", \"kind\": \"NW3\", \"network\": \"0000A002\"}]}",
    };
    for (const char* text : damaged) {
        TempDir bad;
        std::ofstream(bad.Path() / "network.json") << text;
        NetworkDescription out;
        EXPECT_FALSE(LoadDescription(bad.Path().string(), &out, &error)) << text;
        // The engine has to refuse the same description and not start with the part it could read.
        EXPECT_FALSE(Engine::Open(bad.Path().string(), &error)) << text;
    }
}

TEST(DescriptionTest, MalformedJsonIsAClearErrorNamingTheFile) {
    // 100,000 nested arrays would exhaust the stack of a parser that recurses without a limit; the
    // loader has to return an error instead.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& junk :
         {std::string(), std::string("{\"a\":}"), std::string("[1,]"), std::string("\"open"),
          std::string("{\"a\" 1}"), std::string("01x"), std::string("[1] 2"),
          std::string("{\"servers\": [1e999]}"), std::string("{\"servers\": [\"\xff\"]}"), deep}) {
        TempDir bad;
        std::ofstream(bad.Path() / "network.json") << junk;
        NetworkDescription out;
        std::string error;
        // Cut to 20 characters, as the nested case would otherwise print 200,000 brackets on a
        // failure.
        EXPECT_FALSE(LoadDescription(bad.Path().string(), &out, &error)) << junk.substr(0, 20);
        // rfind with position 0 can only match at the start, so this asks whether the message
        // begins with the file's path.
        EXPECT_EQ(error.rfind((bad.Path() / "network.json").string() + ": ", 0), 0u) << error;
        // The JSON library's own exception text must not reach the user.
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
    }
}

TEST(DescriptionTest, TextsWithEscapesRoundTrip) {
    TempDir dir;
    NetworkDescription d;
    ServerDescription s;
    s.name = "NTBOX";
    s.kind = ServerKind::NT;
    s.networkNumber = 0x0A000001;
    // Covers a two-byte UTF-8 character, quotes, a backslash and a tab, each of which is damaged
    // if writing and reading do not agree on the escapes.
    s.domain = "Caf\xc3\xa9 \"Nord\"\\\t";
    s.shares = {{"QUORUMIX", "SYS:\\QUORUMIX"}};
    d.servers.push_back(s);
    std::string error;
    ASSERT_TRUE(CreateNetwork(dir.Path().string(), d, "", &error)) << error;
    NetworkDescription back;
    ASSERT_TRUE(LoadDescription(dir.Path().string(), &back, &error)) << error;
    ASSERT_EQ(back.servers.size(), 1u);
    EXPECT_EQ(back.servers[0].domain, s.domain);
    EXPECT_EQ(back.servers[0].shares, s.shares);
}

}  // namespace
}  // namespace qx::network::testing
