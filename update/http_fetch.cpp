/*
 * Fetches a URL into memory with libcurl, allowing https to any host and plain http only to a
 * loopback host. fetch_permitted parses the URL with curl's own parser and checks scheme and host.
 * fetch_https_with then runs the transfer with redirects limited to https, certificate checks on
 * and the body capped at kMaxFetchBytes. It yields nullopt on a refused URL, a transfer error, an
 * oversize body or a non-2xx status; fetch_https uses default FetchOptions.
 */
#include "update/http_fetch.h"

#include <cctype>

#include <curl/curl.h>

namespace tillora {

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A dotted-quad IPv4 address whose first part is 127.
bool is_ipv4_loopback(const std::string& host) {
    int parts = 0;
    std::size_t i = 0;
    int first = -1;
    while (i <= host.size()) {
        std::size_t start = i;
        int value = 0;
        while (i < host.size() && std::isdigit(static_cast<unsigned char>(host[i]))) {
            value = value * 10 + (host[i] - '0');
            if (value > 255) return false;
            ++i;
        }
        if (i == start || i - start > 3) return false;
        if (parts == 0) first = value;
        ++parts;
        if (i == host.size()) break;
        if (host[i] != '.') return false;
        ++i;
    }
    return parts == 4 && first == 127;
}

bool is_loopback_host(const std::string& host) {
    std::string h = lower(host);
    // Lower-casing first lets LOCALHOST match; the IPv6 loopback is accepted with or without
    // brackets.
    return h == "localhost" || h == "[::1]" || h == "::1" || is_ipv4_loopback(h);
}

}  // namespace

namespace {

struct Body {
    std::vector<std::uint8_t> bytes;
    bool too_large = false;
};

size_t take_bytes(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const size_t n = size * count;
    // The limit is inclusive: a body of exactly kMaxFetchBytes is kept, and one byte more sets
    // too_large.
    if (body->bytes.size() + n > kMaxFetchBytes) {
        body->too_large = true;
        return 0;  // ends the transfer with an error
    }
    body->bytes.insert(body->bytes.end(), data, data + n);
    return n;
}

// Scheme and host of a URL through curl's own parser, so that what is checked is what is fetched.
bool scheme_and_host(const std::string& url, std::string& scheme, std::string& host) {
    CURLU* u = curl_url();
    if (!u) return false;
    bool ok = false;
    char* s = nullptr;
    char* h = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_SCHEME, &s, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &h, 0) == CURLUE_OK) {
        scheme = lower(s);
        host = h;
        ok = true;
    }
    // Both strings are freed whether or not parsing succeeded; curl_free ignores a null pointer.
    curl_free(s);
    curl_free(h);
    curl_url_cleanup(u);
    return ok;
}

}  // namespace

bool fetch_permitted(const std::string& url) {
    std::string scheme, host;
    if (!scheme_and_host(url, scheme, host)) return false;
    if (scheme == "https") return true;
    // Plain http is allowed only to a loopback host, and any other scheme is refused.
    return scheme == "http" && is_loopback_host(host);
}

std::optional<std::vector<std::uint8_t>> fetch_https_with(const std::string& url,
                                                          const FetchOptions& options) {
    if (!fetch_permitted(url)) return std::nullopt;
    CURL* curl = curl_easy_init();
    if (!curl) return std::nullopt;
    Body body;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // Redirects may only lead to https, so a fetch is never redirected to plain http, not even to
    // a loopback host.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.ca_file.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, options.ca_file.c_str());
        // The system's folder of authorities would still be read beside the file.
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options.timeout_seconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, options.timeout_seconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // HTTP error codes become a failed transfer; the range check below still refuses any other
    // final status outside 2xx.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Refuses early when the server announces a size over the cap; take_bytes covers bodies whose
    // size is not announced.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxFetchBytes));
    // A loopback server is never reached through a proxy.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tillora");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, take_bytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    // The status is read before cleanup frees the handle.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK || body.too_large || status < 200 || status > 299) return std::nullopt;
    return std::move(body.bytes);
}

std::optional<std::vector<std::uint8_t>> fetch_https(const std::string& url) {
    return fetch_https_with(url, FetchOptions{});
}

}  // namespace tillora
