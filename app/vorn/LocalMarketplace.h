#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vorn::cli {

// How vorn starts the local marketplace.
struct LocalMarketplaceOptions {
  // The SQLite file its state is kept in between runs (inside the app's home folder).
  std::filesystem::path stateFile;
  // The folder its certificate authority and TLS certificate are kept in (inside the home folder).
  std::filesystem::path certificateFolder;
  // The moment its clock starts at (the app's clock start); its seeded times are dated around it.
  double clockStart = 0;
  // The app's time zone (the device's), which its time texts are written and read in.
  std::string timeZone;
  // Its clock stands still but for setLocalMarketplaceClock() and advanceLocalMarketplace()
  // (vorn keeps it with the app's).
  bool manualClock = false;
  // "little" or "very": the free texts of its seed and its own words lengthened (vorn-sim
  // --long-texts); empty: as seeded.
  std::string longTexts;
};

// Starts the local marketplace (the vorn-sim program, ended with vorn) on a free loopback port
// and returns its base address ("https://127.0.0.1:PORT/openapi/") and, in `authorities`, the
// file of the certificate authority the app must trust for it (empty for plain http); an empty
// address, with the reason, when it cannot. `vorn` calls it when no --server is given and hands
// both to the app.
std::string startLocalMarketplace(const LocalMarketplaceOptions& options, std::string& authorities, std::string& error);
// Sets the clock of the running local marketplace (a manual one) to that moment.
void setLocalMarketplaceClock(double secondsSince1970);
void stopLocalMarketplace();
// Where the running local marketplace serves its pictures over plain http ("" for none).
std::string localMarketplacePicturesOrigin();
// Moves the local marketplace's clock with the app's, and returns once it has (nothing when
// none runs).
void advanceLocalMarketplace(double seconds);
// Asks the running local marketplace a question of its holds (a line of sim/HoldControl.h) and
// returns its answer line; an empty answer when none runs or it did not answer.
std::string askLocalMarketplace(const std::string& line);

// The file the local marketplace keeps its state in, inside a home folder.
std::filesystem::path marketplaceStateFile(const std::filesystem::path& home);
// The folder of its TLS files, inside a home folder.
std::filesystem::path marketplaceCertificateFolder(const std::filesystem::path& home);

}  // namespace vorn::cli
