#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::http {

// The certificate authorities of a file, read once, and the TLS sessions the servers gave under
// them. Every request still gets a connection of its own (a post is never resent on a connection
// the server may have dropped), but the next connection to a server resumes its session instead of
// reading the file and verifying the chain again. A file that changes is read again, and the
// sessions made under the old one are not resumed. One instance per thread that sends.
class TlsTrust {
 public:
  TlsTrust();
  ~TlsTrust();
  TlsTrust(const TlsTrust&) = delete;
  TlsTrust& operator=(const TlsTrust&) = delete;

  // Sets a libcurl easy handle to trust exactly the authorities of `file` and to share sessions
  // with the handles set from the same file. A file that cannot be read as certificates is left to
  // libcurl (CURLOPT_CAINFO), which then fails the transfer as it always did. The handle must be
  // cleaned up before this object.
  void apply(void* easy, const std::string& file);

  // How many times a file was read (for tests).
  std::size_t reads() const { return reads_; }

 private:
  struct Trust;
  Trust* current(const std::string& file);

  std::map<std::string, std::unique_ptr<Trust>> trusts_;
  std::vector<std::unique_ptr<Trust>> retired_;  // replaced while a handle may still use them
  std::size_t reads_ = 0;
};

}  // namespace platform::http
