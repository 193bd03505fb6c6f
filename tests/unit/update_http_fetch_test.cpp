// The HTTPS fetch against a local server: exact bodies, error statuses, redirects, the body cap,
// a server that is gone, and a certificate that cannot be verified.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "test_support.h"
#include "update/http_fetch.h"
#include "update_test_server.h"

namespace tillora {
namespace {

using test::TempFolder;
using test::VersionServer;
using test::write_file;

std::string as_text(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

TEST(UpdateHttpFetch, PlainHttpOnlyForLoopbackHosts) {
    struct Case {
        const char* url;
        bool permitted;
    } cases[] = {
        {"https://updates.tillora.example/Tillora_3/", true},
        {"HTTPS://updates.tillora.example/Tillora_3/", true},
        {"http://127.0.0.1:8080/Tillora_3/", true},
        {"http://127.1.2.3/Tillora_3/", true},
        {"http://localhost:8080/Tillora_3/", true},
        {"http://LOCALHOST/Tillora_3/", true},
        {"http://[::1]:8080/Tillora_3/", true},
        {"http://updates.tillora.example/Tillora_3/", false},
        {"http://128.0.0.1/Tillora_3/", false},
        {"http://10.0.0.1/Tillora_3/", false},
        {"http://127.0.0.1.example/Tillora_3/", false},
        {"http://localhost.example/Tillora_3/", false},
        {"http://127.0.0.1@updates.tillora.example/Tillora_3/", false},
        {"ftp://127.0.0.1/Tillora_3/", false},
        {"file:///etc/passwd", false},
        {"not a url", false},
    };
    for (const Case& c : cases) EXPECT_EQ(fetch_permitted(c.url), c.permitted) << c.url;
}

class UpdateHttpFetchServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = new TempFolder;
        write_file(*root_ / "page", std::string("a\r\nb\rc\nd\0e\xff", 12));
        write_file(*root_ / "empty", "");
        write_file(*root_ / "exactly_cap", std::string(kMaxFetchBytes, 'x'));
        write_file(*root_ / "over_cap", std::string(kMaxFetchBytes + 1, 'x'));
        server_ = new VersionServer(root_->path());
    }
    static void TearDownTestSuite() {
        delete server_;
        delete root_;
    }
    static TempFolder* root_;
    static VersionServer* server_;
};
TempFolder* UpdateHttpFetchServer::root_ = nullptr;
VersionServer* UpdateHttpFetchServer::server_ = nullptr;

TEST_F(UpdateHttpFetchServer, BodyComesBackByteForByte) {
    auto body = fetch_https(server_->url("/page"));
    ASSERT_TRUE(body);
    EXPECT_EQ(as_text(*body), std::string("a\r\nb\rc\nd\0e\xff", 12));
    auto localhost = fetch_https("http://localhost:" + std::to_string(server_->port()) + "/page");
    ASSERT_TRUE(localhost);
    EXPECT_EQ(localhost->size(), 12u);
    auto empty = fetch_https(server_->url("/empty"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST_F(UpdateHttpFetchServer, ErrorStatusIsAFailedFetch) {
    // The server's 404 page names an installer; none of it may come back.
    EXPECT_FALSE(fetch_https(server_->url("/missing/Tillora_3/")));
}

TEST_F(UpdateHttpFetchServer, RedirectToPlainHttpIsNotFollowed) {
    ASSERT_TRUE(fetch_https(server_->url("/page")));
    EXPECT_FALSE(fetch_https(server_->url("/redirect-http/page")));
}

TEST_F(UpdateHttpFetchServer, BodyIsCappedAtOneMebibyte) {
    auto at_cap = fetch_https(server_->url("/exactly_cap"));
    ASSERT_TRUE(at_cap);
    EXPECT_EQ(at_cap->size(), kMaxFetchBytes);
    EXPECT_FALSE(fetch_https(server_->url("/over_cap")));
    // Without a Content-Length the cap is met while the body arrives.
    auto streamed = fetch_https(server_->url("/stream/exactly_cap"));
    ASSERT_TRUE(streamed);
    EXPECT_EQ(streamed->size(), kMaxFetchBytes);
    EXPECT_FALSE(fetch_https(server_->url("/stream/over_cap")));
}

TEST(UpdateHttpFetch, ServerThatIsGoneFailsQuickly) {
    TempFolder root;
    write_file(root / "page", "x");
    VersionServer server(root.path());
    const std::string url = server.url("/page");
    ASSERT_TRUE(fetch_https(url));
    server.stop();
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(fetch_https(url));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(UpdateHttpFetch, CertificateThatCannotBeVerifiedFails) {
    TempFolder root;
    write_file(root / "page", "x");
    const std::string cert = root / "cert.pem", key = root / "key.pem";
    const std::string make_cert = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
                                  " -addext subjectAltName=IP:127.0.0.1 -keyout '" + key +
                                  "' -out '" + cert + "' >/dev/null 2>&1";
    if (std::system(make_cert.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a certificate";
    VersionServer server(root.path(), cert, key);
    // The server does answer over TLS when verification is waived (curl's own tool, -k)...
    const std::string waived = "curl -skf -o /dev/null '" + server.url("/page", "https") + "'";
    if (std::system(waived.c_str()) != 0) GTEST_SKIP() << "no curl tool to reach the TLS server";
    // ...but not to the program, which verifies: no known authority signed the certificate.
    EXPECT_FALSE(fetch_https(server.url("/page", "https")));
    // Plain HTTP to the same TLS port gets no page either.
    EXPECT_FALSE(fetch_https(server.url("/page")));
}

}  // namespace
}  // namespace tillora
