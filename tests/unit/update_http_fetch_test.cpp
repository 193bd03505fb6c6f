// The HTTPS fetch against a local server: exact bodies, error statuses, redirects, the body cap,
// a server that is gone or sends nothing, and certificates: one that cannot be verified, one of a
// trusted authority, and one of a trusted authority for another host name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "update/http_fetch.h"
#include "update_test_server.h"

namespace tillora {
namespace {

using test::run_shell;
using test::TempFolder;
using test::VersionServer;
using test::write_file;

std::string as_text(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

struct KeyAndCertificate {
    std::string key, cert;
};

// Makes a key and a certificate for the common name `name` with openssl, with the extensions
// given (as for -addext): self-signed, or signed by `signer` when one is given. False when
// openssl cannot make it.
bool make_certificate(const KeyAndCertificate& out, const std::string& name,
                      const std::vector<std::string>& extensions,
                      const KeyAndCertificate* signer = nullptr) {
    std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1"
        " -nodes -days 1 -subj '/CN=" +
        name + "'";
    for (const std::string& e : extensions) command += " -addext '" + e + "'";
    if (signer) command += " -CA '" + signer->cert + "' -CAkey '" + signer->key + "'";
    command += " -keyout '" + out.key + "' -out '" + out.cert + "' >/dev/null 2>&1";
    return run_shell(command) == 0;
}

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

TEST_F(UpdateHttpFetchServer, ServerThatSendsNothingIsGivenUpAtTheTimeOut) {
    // The server holds this request unanswered and open for as long as it runs: a fetch that
    // comes back has given up by itself.
    FetchOptions options;
    options.timeout_seconds = 1;
    EXPECT_FALSE(fetch_https_with(server_->url("/hold/silent"), options));
    // It did reach the server, which took the request and had not answered it.
    FetchOptions patient;
    patient.timeout_seconds = test::kTimeOutBeyondTestLimits;
    const auto seen = fetch_https_with(server_->url("/seen"), patient);
    ASSERT_TRUE(seen);
    const std::string log = as_text(*seen);
    EXPECT_NE(log.find("received /hold/silent\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("finished /hold/silent\r\n"), std::string::npos) << log;
}

TEST(UpdateHttpFetch, ServerThatIsGoneFailsQuickly) {
    TempFolder root;
    write_file(root / "page", "x");
    VersionServer server(root.path());
    const std::string url = server.url("/page");
    ASSERT_TRUE(fetch_https(url));
    server.stop();
    // Nothing listens at the port any more: the fetch must fail at once, not wait for its
    // time-out, which here is longer than the test may take.
    FetchOptions options;
    options.timeout_seconds = test::kTimeOutBeyondTestLimits;
    EXPECT_FALSE(fetch_https_with(url, options));
}

TEST(UpdateHttpFetch, CertificateThatCannotBeVerifiedFails) {
    TempFolder root;
    write_file(root / "page", "x");
    const KeyAndCertificate self_signed{root / "key.pem", root / "cert.pem"};
    if (!make_certificate(self_signed, "127.0.0.1", {"subjectAltName=IP:127.0.0.1"}))
        GTEST_SKIP() << "openssl cannot make a certificate";
    VersionServer server(root.path(), self_signed.cert, self_signed.key);
    // The server does answer over TLS when verification is waived (curl's own tool, -k)...
    const std::string waived = "curl -skf -o /dev/null '" + server.url("/page", "https") + "'";
    if (run_shell(waived) != 0) GTEST_SKIP() << "no curl tool to reach the TLS server";
    // ...but not to the program, which verifies: no known authority signed the certificate.
    EXPECT_FALSE(fetch_https(server.url("/page", "https")));
    // Plain HTTP to the same TLS port gets no page either.
    EXPECT_FALSE(fetch_https(server.url("/page")));
}

// A test authority, trusted by the fetches here in place of the system's store, and a TLS server
// for each of two certificates that it signed: one for the address 127.0.0.1 and one for the
// name localhost only.
class UpdateHttpFetchTls : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        write_file(*folder_ / "site/page", "over TLS");
        const KeyAndCertificate authority{*folder_ / "ca.key", *folder_ / "ca.pem"};
        const KeyAndCertificate for_address{*folder_ / "address.key", *folder_ / "address.pem"};
        const KeyAndCertificate for_name{*folder_ / "name.key", *folder_ / "name.pem"};
        const std::vector<std::string> of_authority = {"basicConstraints=critical,CA:TRUE",
                                                       "keyUsage=critical,keyCertSign"};
        const std::string leaf = "basicConstraints=CA:FALSE";
        if (!make_certificate(authority, "Tillora test authority", of_authority) ||
            !make_certificate(for_address, "127.0.0.1", {"subjectAltName=IP:127.0.0.1", leaf},
                              &authority) ||
            !make_certificate(for_name, "localhost", {"subjectAltName=DNS:localhost", leaf},
                              &authority)) {
            skip_reason_ = "openssl cannot make an authority and certificates signed by it";
            return;
        }
        trusted_.ca_file = authority.cert;
        address_server_ = new VersionServer(*folder_ / "site", for_address.cert, for_address.key);
        name_server_ = new VersionServer(*folder_ / "site", for_name.cert, for_name.key);
    }
    static void TearDownTestSuite() {
        delete name_server_;
        delete address_server_;
        delete folder_;
    }
    void SetUp() override {
        if (!skip_reason_.empty()) GTEST_SKIP() << skip_reason_;
    }
    static TempFolder* folder_;
    static VersionServer* address_server_;
    static VersionServer* name_server_;
    static FetchOptions trusted_;
    static std::string skip_reason_;
};
TempFolder* UpdateHttpFetchTls::folder_ = nullptr;
VersionServer* UpdateHttpFetchTls::address_server_ = nullptr;
VersionServer* UpdateHttpFetchTls::name_server_ = nullptr;
FetchOptions UpdateHttpFetchTls::trusted_;
std::string UpdateHttpFetchTls::skip_reason_;

TEST_F(UpdateHttpFetchTls, CertificateOfATrustedAuthorityIsAccepted) {
    auto body = fetch_https_with(address_server_->url("/page", "https"), trusted_);
    ASSERT_TRUE(body);
    EXPECT_EQ(as_text(*body), "over TLS");
    // Without the authority the system's store is used, and it does not know the test authority.
    EXPECT_FALSE(fetch_https(address_server_->url("/page", "https")));
}

TEST_F(UpdateHttpFetchTls, RedirectFromHttpsToHttpsIsFollowed) {
    auto body = fetch_https_with(address_server_->url("/redirect-same/page", "https"), trusted_);
    ASSERT_TRUE(body);
    EXPECT_EQ(as_text(*body), "over TLS");
}

TEST_F(UpdateHttpFetchTls, CertificateForAnotherHostNameFails) {
    // Reached by the name that it was made for, the certificate is good...
    const std::string port = std::to_string(name_server_->port());
    ASSERT_TRUE(fetch_https_with("https://localhost:" + port + "/page", trusted_));
    // ...but not at an address that it does not name, signed by a trusted authority as it is.
    EXPECT_FALSE(fetch_https_with(name_server_->url("/page", "https"), trusted_));
}

}  // namespace
}  // namespace tillora
