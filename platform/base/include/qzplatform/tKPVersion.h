// Versions packed into 32 bits, so that a later version is a larger number. Any thread.
//
//   bits 31-24 major, 23-20 minor, 19-16 update, 15-14 phase (d, a, b, f), 13-0 build
#pragma once

#include <qzplatform/types.h>

#include <compare>
#include <string>

namespace nQZPlatform {

class tKPVersion {
 public:
  enum tPhase : u32 { kDevelopment = 0, kAlpha = 1, kBeta = 2, kFinal = 3 };

  constexpr tKPVersion() = default;
  constexpr explicit tKPVersion(u32 packed) : _packed(packed) {}
  constexpr tKPVersion(u32 major, u32 minor, u32 update, tPhase phase, u32 build)
      : _packed((major & 0xFF) << 24 | (minor & 0xF) << 20 | (update & 0xF) << 16 | (phase & 3) << 14 |
                (build & 0x3FFF)) {}

  constexpr u32 packed() const { return _packed; }
  constexpr u32 major() const { return _packed >> 24; }
  constexpr u32 minor() const { return _packed >> 20 & 0xF; }
  constexpr u32 update() const { return _packed >> 16 & 0xF; }
  constexpr tPhase phase() const { return static_cast<tPhase>(_packed >> 14 & 3); }
  constexpr u32 build() const { return _packed & 0x3FFF; }

  constexpr auto operator<=>(const tKPVersion&) const = default;

  // "2.1.0f0": major.minor.update, the phase's letter and the build.
  std::string toString() const {
    return std::to_string(major()) + '.' + std::to_string(minor()) + '.' + std::to_string(update()) + "dabf"[phase()] +
           std::to_string(build());
  }

 private:
  u32 _packed = 0;
};

}  // namespace nQZPlatform
