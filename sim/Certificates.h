#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vorn::sim {

// The marketplace's TLS files in one folder: a certificate authority of its own, and the
// server's certificate for 127.0.0.1 and localhost that it signed. Clients trust `authority`;
// the private keys beside them are readable by their owner only.
struct TlsFiles {
  std::filesystem::path authority;    // the authority's certificate (PEM)
  std::filesystem::path certificate;  // the server's certificate (PEM)
  std::filesystem::path key;          // the server's private key (PEM)
};

// The files in `folder`: made at the first call for it and reused afterwards while they hold
// (the server's certificate signed by the authority, its key matching, both good for a while yet).
// A spoilt or expiring server certificate is made again under the same authority, so that
// clients that trust it go on trusting the server. Thread-safe; none, with the reason, when the
// folder cannot be written.
std::optional<TlsFiles> certificatesIn(const std::filesystem::path& folder, std::string& error);

// A folder made once for this process and removed when it ends: where a marketplace that keeps
// no state keeps its TLS files, so that every marketplace of one process shares one authority.
std::filesystem::path processCertificateFolder();

}  // namespace vorn::sim
