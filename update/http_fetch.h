#pragma once
// Fetching a URL over HTTPS for the version check: certificate and host verification on,
// redirects followed to HTTPS only, 10 seconds in all, at most 1 MiB of body, and an answer with
// an HTTP error status counts as a failed fetch. Plain HTTP is allowed for loopback addresses
// only (127.0.0.0/8, localhost, [::1]), so that a local server can stand in for the real one.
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

// The body of `url`, or nothing when the fetch failed (refused URL, no connection, TLS failure,
// time-out, too large, an HTTP status outside 200..299). Blocks until the transfer ends.
std::optional<std::vector<std::uint8_t>> fetch_https(const std::string& url);

}  // namespace tillora
