// Detects the modules and terminal blocks of a VELD chassis. There is no hardware here: the racks are described in
// $QZ_HOME/racks.toml, one [[rack]] table for each chassis that answers:
//
//   [[rack]]
//   address = 3                 # the chassis address, 0 to 31
//   modules = [1, 0, 16, 4]     # the module ID in each slot from slot 0; 0 for none
//   terminal_blocks = [1, 0]    # the terminal-block ID on the module of each slot; 0 for none
//
// A slot beyond a list, and every slot of an address that no rack has, holds nothing. The DAQ device, the
// communication mode and the host are not looked at: each rack answers whoever asks. The file is read anew on every
// call, and a file that is missing describes no rack.
#include <qzplatform/codes.h>
#include <qzplatform/home.h>
#include <qzplatform/traceLine.h>
#include <qzplatform/types.h>

#include <toml++/toml.h>

#include <filesystem>
#include <string>

namespace {

// Not a valid racks file.
constexpr i32 kErrorMalformedRacks = kErrorFileFault;

void fill(const toml::array* values, u32 slotCount, u32* slots) {
  for (u32 slot = 0; slot < slotCount; ++slot) {
    const toml::node* value = values != nullptr ? values->get(slot) : nullptr;
    slots[slot] = value != nullptr ? static_cast<u32>(value->value_or<i64>(0)) : 0;
  }
}

}  // namespace

extern "C" QZ_EXPORT void nQZKRETT120_tAutoDetect_Detect(const char* /*device*/, i32 /*communicationMode*/, u32 address,
                                                         u32 slotCount, const char* /*host*/, u32* moduleIDs,
                                                         u32* terminalBlockIDs, i32* status) {
  if (status == nullptr || *status < 0) return;
  fill(nullptr, slotCount, moduleIDs);
  fill(nullptr, slotCount, terminalBlockIDs);
  const std::filesystem::path file = nQZPlatform::homeDirectory() / "racks.toml";
  std::error_code missing;
  if (!std::filesystem::exists(file, missing)) return;
  toml::table racks;
  try {
    racks = toml::parse_file(file.string());
  } catch (const toml::parse_error& failure) {
    nQZPlatform::traceLine("detection", file.string() + ":" + std::to_string(failure.source().begin.line) + ": " +
                                            std::string(failure.description()));
    *status = kErrorMalformedRacks;
    return;
  }
  const toml::array* list = racks["rack"].as_array();
  if (list == nullptr) return;
  for (const toml::node& node : *list) {
    const toml::table* rack = node.as_table();
    if (rack == nullptr || (*rack)["address"].value_or<i64>(-1) != static_cast<i64>(address)) continue;
    fill((*rack)["modules"].as_array(), slotCount, moduleIDs);
    fill((*rack)["terminal_blocks"].as_array(), slotCount, terminalBlockIDs);
    return;
  }
}
