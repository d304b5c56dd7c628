#pragma once

#include <memory>
#include <string>

namespace platform {

// The device the app runs on. On Linux: the host name as the device's name, the machine field
// of uname() as the hardware identifier, the kernel release's numbers as the system version;
// the idiom and the screen are those of a phone (375 x 667 points at scale 2) until set.
// Tests and `vorn --width` change them; resetAll() restores the readings. Main thread only.
class Device {
 public:
  static constexpr int kIdiomPhone = 0;
  static constexpr int kIdiomPad = 1;

  static std::shared_ptr<Device> current();
  Device();

  int userInterfaceIdiom() const { return idiom_; }
  std::string name() const { return name_; }           // the name the user gave the device
  std::string model() const;                           // "iPhone" or "iPad" by idiom unless set
  std::string machine() const { return machine_; }     // hardware identifier
  std::string systemName() const { return systemName_; }
  std::string systemVersion() const { return systemVersion_; }

  // The main screen in points, and its scale (pixels per point).
  double screenWidth() const { return width_; }
  double screenHeight() const { return height_; }
  double screenScale() const { return scale_; }

  void setUserInterfaceIdiom(int idiom) { idiom_ = idiom; }
  void setName(std::string name) { name_ = std::move(name); }
  void setModel(std::string model) { model_ = std::move(model); }
  void setMachine(std::string machine) { machine_ = std::move(machine); }
  void setSystemVersion(std::string version) { systemVersion_ = std::move(version); }
  // One of the three phone widths: 320 (568 high, scale 2), 375 (667, 2) or 414 (736, 3).
  // False, and nothing changes, for any other width.
  bool setScreenWidth(double width);
  void setScreen(double width, double height, double scale);

 private:
  int idiom_ = kIdiomPhone;
  std::string name_;
  std::string model_;
  std::string machine_;
  std::string systemName_;
  std::string systemVersion_;
  double width_ = 375;
  double height_ = 667;
  double scale_ = 2;
};

}  // namespace platform
