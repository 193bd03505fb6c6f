#pragma once
// Fetching a URL over HTTPS for the version check: certificate and host verification on against
// the system's certificate store, redirects followed to HTTPS only, 10 seconds in all, at most
// 1 MiB of body, and an answer with an HTTP error status counts as a failed fetch. Plain HTTP is
// allowed for loopback addresses only (127.0.0.0/8, localhost, [::1]), so that a local server can
// stand in for the real one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tillora {

// The largest body that a fetch accepts.
inline constexpr std::size_t kMaxFetchBytes = 1024 * 1024;
// The longest a fetch may take, connecting included.
inline constexpr long kFetchTimeoutSeconds = 10;

// True when `url` may be fetched: an https URL, or an http URL whose host is a loopback address.
bool fetch_permitted(const std::string& url);

// What a fetch may be given in place of its defaults, so that a test can reach a local TLS server
// with a certificate of its own and wait less than the program does.
struct FetchOptions {
    // The longest the fetch may take, connecting included.
    long timeout_seconds = kFetchTimeoutSeconds;
    // A PEM file of the authorities trusted in place of the system's store; empty keeps the store.
    std::string ca_file;
};

// The body of `url`, or nothing when the fetch failed (refused URL, no connection, TLS failure,
// time-out, too large, an HTTP status outside 200..299). Blocks until the transfer ends.
std::optional<std::vector<std::uint8_t>> fetch_https(const std::string& url);
// The same with other options. A name of its own, so that `fetch_https` stays a single function
// that can be handed on as a fetcher of one URL.
std::optional<std::vector<std::uint8_t>> fetch_https_with(const std::string& url,
                                                          const FetchOptions& options);

}  // namespace tillora
