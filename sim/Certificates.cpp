/*
 * Keeps a small certificate authority and a server certificate as PEM files in a folder, reusing
 * them while they hold. certificatesIn reads the authority first and makes it again if it is
 * missing, mismatched or too near its end; then it does the same for the server's pair, which also
 * depends on the authority having been kept. makeCertificate builds and signs both kinds, and
 * writePem puts each file in place by a rename. A single mutex covers the whole check and renewal,
 * so threads of one process do not renew the same folder at once.
 */
#include "sim/Certificates.h"

#include "platform/core/Home.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace vorn::sim {

namespace {

constexpr const char* kAuthorityFile = "ca.pem";
constexpr const char* kAuthorityKeyFile = "ca-key.pem";
constexpr const char* kCertificateFile = "server.pem";
constexpr const char* kKeyFile = "server-key.pem";
// Seconds, while the two lifetimes below are in days; makeCertificate and the goodFor calls
// multiply them.
constexpr long kDay = 24 * 3600;
constexpr long kAuthorityDays = 3650;
constexpr long kCertificateDays = 825;

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

// P-256 keys: made in a moment and cheap to handshake with, which matters to tests that start
// many marketplaces.
Key newKey() { return Key(EVP_EC_gen("P-256"), EVP_PKEY_free); }

// Null when the file is missing or does not parse, which certificatesIn treats like a key that
// does not fit: a new one is made. BIO_free accepts the null left by a failed open.
Key readKey(const std::filesystem::path& file) {
  BIO* in = BIO_new_file(file.c_str(), "r");
  Key key(in ? PEM_read_bio_PrivateKey(in, nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
  BIO_free(in);
  return key;
}

Certificate readCertificate(const std::filesystem::path& file) {
  BIO* in = BIO_new_file(file.c_str(), "r");
  Certificate certificate(in ? PEM_read_bio_X509(in, nullptr, nullptr, nullptr) : nullptr, X509_free);
  BIO_free(in);
  return certificate;
}

// Written under a temporary name and renamed, so that a reader never sees half a file; readable
// by its owner only from its first byte on (the user's files are the user's alone).
bool writePem(const std::filesystem::path& file, bool secret, const std::function<int(BIO*)>& write) {
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The mode given to open counts only for a file it creates. A temporary file left from an
  // earlier run keeps its old mode, so it is narrowed here before any byte is written.
  if (::fchmod(fd, 0600) != 0) {
    ::close(fd);
    return false;
  }
  // With BIO_CLOSE the BIO owns the descriptor and BIO_free closes it; only when no BIO was made
  // must it be closed by hand.
  BIO* out = BIO_new_fd(fd, BIO_CLOSE);
  if (!out) {
    ::close(fd);
    return false;
  }
  // The flush belongs to the test of success: the rename below must not put a file in place whose
  // last bytes failed to go out.
  const bool written = write(out) == 1 && BIO_flush(out) == 1;
  BIO_free(out);
  std::error_code ec;
  if (written) std::filesystem::rename(temporary, file, ec);
  if (!written || ec) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

// No cipher and no passphrase: the key is stored unencrypted, so that readKey can load it without
// asking, and the file's mode is what protects it.
bool writeKey(const std::filesystem::path& file, EVP_PKEY* key) {
  return writePem(file, true, [key](BIO* out) {
    return PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
  });
}

bool writeCertificate(const std::filesystem::path& file, X509* certificate) {
  return writePem(file, false, [certificate](BIO* out) { return PEM_write_bio_X509(out, certificate); });
}

bool addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The context supplies what values such as "hash" and "keyid:always" are worked out from: the
  // subject's public key and the issuer's key identifier. The certificate's key must therefore be
  // set before its extensions are added.
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  const bool added = extension && X509_add_ext(certificate, extension, -1) == 1;
  // X509_add_ext stores a copy, so this one is freed whether or not it was added.
  X509_EXTENSION_free(extension);
  return added;
}

// A random positive serial: a certificate made again never repeats one its client has seen.
bool setRandomSerial(X509* certificate) {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return false;
  // Clearing the top bit (0xff becomes 0x7f) keeps the serial below 2^127, so it encodes as a
  // positive integer in at most 16 bytes.
  bytes[0] &= 0x7f;
  BIGNUM* number = BN_bin2bn(bytes, sizeof bytes, nullptr);
  const bool set = number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate)) != nullptr;
  BN_free(number);
  return set;
}

// A certificate of `key` named `commonName`, signed by the issuer (itself when none).
Certificate makeCertificate(EVP_PKEY* key, const char* commonName, long days, X509* issuer, EVP_PKEY* issuerKey,
                            std::initializer_list<std::pair<int, const char*>> extensions) {
  Certificate certificate(X509_new(), X509_free);
  X509* made = certificate.get();
  // Version numbers count from zero, so 2 means X.509 v3, which extensions need. The start lies an
  // hour back, so that goodFor and a client whose clock is a little slow accept the certificate at
  // once.
  bool ok = made && X509_set_version(made, 2) == 1 && setRandomSerial(made) &&
            X509_gmtime_adj(X509_getm_notBefore(made), -3600) && X509_gmtime_adj(X509_getm_notAfter(made), days * kDay) &&
            X509_set_pubkey(made, key) == 1;
  if (ok) {
    X509_NAME* name = X509_get_subject_name(made);
    ok = X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Vorn local marketplace"),
                                    -1, -1, 0) == 1 &&
         X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                                    0) == 1 &&
         X509_set_issuer_name(made, issuer ? X509_get_subject_name(issuer) : name) == 1;
  }
  // A certificate without an issuer stands as its own, so its extensions are worked out from
  // itself.
  for (const auto& [nid, value] : extensions) ok = ok && addExtension(made, issuer ? issuer : made, nid, value);
  // Signing comes last because the signature covers the names, dates, key and extensions; a change
  // after it would make the certificate fail verification.
  ok = ok && X509_sign(made, issuerKey ? issuerKey : key, EVP_sha256()) > 0;
  if (!ok) certificate.reset();
  return certificate;
}

// Good now and for `seconds` more.
bool goodFor(X509* certificate, long seconds) {
  // The OpenSSL comparisons return 0 for a time they cannot read, and neither test lets 0 through,
  // so a malformed date counts as not good.
  std::time_t until = std::time(nullptr) + seconds;
  return X509_cmp_current_time(X509_get0_notBefore(certificate)) < 0 &&
         X509_cmp_time(X509_get0_notAfter(certificate), &until) > 0;
}

// For a key file that is reused: it does not pass through writePem, so its mode is set back to the
// owner's read and write here.
void keepPrivate(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace, ec);
}

}  // namespace

std::optional<TlsFiles> certificatesIn(const std::filesystem::path& folder, std::string& error) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  const TlsFiles files{folder / kAuthorityFile, folder / kCertificateFile, folder / kKeyFile};
  const auto authorityKeyFile = folder / kAuthorityKeyFile;
  std::error_code ec;
  if (!platform::createPrivateFolders(folder)) {
    error = "cannot make the certificate folder " + folder.string();
    return std::nullopt;
  }
  auto failed = [&](const std::string& what) -> std::optional<TlsFiles> {
    error = "cannot " + what + " in " + folder.string();
    return std::nullopt;
  };

  // The authority lasts far longer than any certificate it signs: one that would not outlive
  // the next certificate is made again (and clients must take the new one).
  Certificate authority = readCertificate(files.authority);
  Key authorityKey = readKey(authorityKeyFile);
  // The margin is 826 days: an authority made for 3650 days is reused until it is about 2824 days
  // old, and then replaced.
  const bool authorityHolds = authority && authorityKey && X509_check_private_key(authority.get(), authorityKey.get()) == 1 &&
                              goodFor(authority.get(), (kCertificateDays + 1) * kDay);
  if (!authorityHolds) {
    authorityKey = newKey();
    if (!authorityKey) return failed("make a key");
    authority = makeCertificate(authorityKey.get(), "Vorn local marketplace authority", kAuthorityDays, nullptr, nullptr,
                                {{NID_basic_constraints, "critical,CA:TRUE,pathlen:0"},
                                 {NID_key_usage, "critical,keyCertSign,cRLSign"},
                                 {NID_subject_key_identifier, "hash"}});
    if (!authority) return failed("make the authority's certificate");
    // If the key is written and the certificate is not, the pair on disk no longer matches; the
    // next call sees that in X509_check_private_key and makes both again.
    if (!writeKey(authorityKeyFile, authorityKey.get()) || !writeCertificate(files.authority, authority.get()))
      return failed("write the authority's files");
  } else {
    keepPrivate(authorityKeyFile);
  }

  Certificate certificate = readCertificate(files.certificate);
  Key key = readKey(files.key);
  // A new authority always brings a new server certificate. X509_check_issued compares names and
  // identifiers only, so X509_verify is needed as well to prove the signature was made with this
  // authority's key. The last day of validity is not used.
  const bool certificateHolds = authorityHolds && certificate && key &&
                                X509_check_private_key(certificate.get(), key.get()) == 1 &&
                                X509_check_issued(authority.get(), certificate.get()) == X509_V_OK &&
                                X509_verify(certificate.get(), X509_get0_pubkey(authority.get())) == 1 &&
                                goodFor(certificate.get(), kDay);
  if (certificateHolds) {
    keepPrivate(files.key);
    return files;
  }
  key = newKey();
  if (!key) return failed("make a key");
  // Clients match the address they connect to against the alternative names, so both the IP and
  // localhost must be listed there.
  certificate = makeCertificate(key.get(), "127.0.0.1", kCertificateDays, authority.get(), authorityKey.get(),
                                {{NID_basic_constraints, "critical,CA:FALSE"},
                                 {NID_key_usage, "critical,digitalSignature"},
                                 {NID_ext_key_usage, "serverAuth"},
                                 {NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                                 {NID_subject_key_identifier, "hash"},
                                 {NID_authority_key_identifier, "keyid:always"}});
  if (!certificate) return failed("make the server's certificate");
  if (!writeKey(files.key, key.get()) || !writeCertificate(files.certificate, certificate.get()))
    return failed("write the server's files");
  return files;
}

std::filesystem::path processCertificateFolder() {
  // The path stays empty when there is no temporary folder or mkdtemp fails, and the destructor
  // then removes nothing. mkdtemp fills in the X's of `pattern` in place, which is why it needs a
  // string it can write to.
  struct Folder {
    std::filesystem::path path;
    Folder() {
      std::error_code ec;
      std::string pattern = (std::filesystem::temp_directory_path(ec) / "vorn-sim-tls-XXXXXX").string();
      if (!ec && ::mkdtemp(pattern.data())) path = pattern;
    }
    ~Folder() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
  };
  // Being static, it is made once at the first call, even with several threads calling, and
  // destroyed at normal process exit.
  static const Folder folder;
  return folder.path;
}

}  // namespace vorn::sim
