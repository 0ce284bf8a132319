/* A C99 program on the flat interface alone: a VELD-C5B with modules, a digitizer, cabling and jumper settings.
 *
 * "fill" builds the chassis, validates it, verifies it against a racks file that matches it and one that does not, and
 * saves; "check", run in a new process afterwards, reads the saved rig back. Each prints what did not go as expected
 * and exits with 1. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "support/rig.h"

enum { kSlots = 12, kAddress = 3, kM7ASlot = 0, kM7DSlot = 4 };
static const char kID[] = "Bench";
static const f64 kGains[] = {1, 20, 500};
static const f64 kExcitations[] = {3.33, 10.0};
static const i32 kExcitationTypes[] = {0, 0};

/* The chassis answers detection as the racks file says. */
static void writeRacks(const char* modules) {
  char path[4096];
  FILE* file;
  const char* home = getenv("QZ_HOME");
  snprintf(path, sizeof path, "%s/racks.toml", home != NULL ? home : ".");
  file = fopen(path, "w");
  if (file == NULL) {
    expect(0, "the racks file can be written");
    return;
  }
  fprintf(file, "[[rack]]\naddress = %d\nmodules = %s\nterminal_blocks = [1]\n", kAddress, modules);
  fclose(file);
}

static void fill(tConfigHandle session, i32* status) {
  char model[kGuidTextSize], m7a[kGuidTextSize], m7d[kGuidTextSize], ketraClass[kGuidTextSize];
  char chassis[kGuidTextSize], module[kGuidTextSize], ketra[kGuidTextSize];
  u32 node = 0, valid = 7, allMatch = 7, configured[kSlots], detected[kSlots];

  gxGetVELDChassisCLSID(session, "VELD-C5B", model, status);
  gxGetVELDModuleCLSID(session, "VELD-M7A", m7a, status);
  gxGetVELDModuleCLSID(session, "veld-m7d", m7d, status);
  gxCreateChassis(session, model, chassis, status);
  expect(*status == 0, "the chassis and the module classes");

  gxGetDeviceClassGuidFromProductDisplayNameForSimulation(session, "Ketra-16", ketraClass, status);
  gxCreateSimulatedDevice(session, ketraClass, 0, 0, &node, status);
  gxGetDeviceGuidFromDeviceHandle(session, node, ketra, status);
  gxSetChassisParameters(session, chassis, kAddress, kID, ketra, status);
  expect(*status == 0, "the communicator and the parameters");

  /* Not usable yet: no slot holds a module. */
  gxIsValidVELDChassis(session, chassis, &valid, status);
  expect(*status == kErrorNothingToUse && valid == 0, "an empty chassis is not valid");
  *status = 0;

  gxAddModule(session, chassis, kM7ASlot, m7a, module, status);
  gxSetModuleDigitizer(session, chassis, kM7ASlot, ketra, status);
  gxAddModule(session, chassis, kM7DSlot, m7d, module, status);
  gxSetModuleDigitizer(session, chassis, kM7DSlot, ketra, status);
  gxSetCabledDevice(session, chassis, kM7DSlot, ketra, status);
  gxSetVELDJumperedModuleGainSetting(session, module, kGains, 3, status);
  gxSetVELDJumperedModuleExcitationSetting(session, module, kExcitations, 2, status);
  gxSetVELDJumperedModuleExcitationTypeSetting(session, module, kExcitationTypes, 2, status);
  gxSetModuleDaisyChainIndex(session, chassis, kM7DSlot, 2, status);
  expect(*status == 0, "the modules, the digitizer, the cabling and the settings");
  gxIsValidVELDChassis(session, chassis, &valid, status);
  expect(*status == 0 && valid == 1, "the filled chassis is valid");

  writeRacks("[1, 0, 0, 0, 4]");
  gxVerifyChassisConfiguration(session, chassis, &allMatch, configured, detected, status);
  expect(*status == 0 && allMatch == 1, "the chassis matches the racks file that describes it");
  expect(configured[kM7DSlot] == 4 && detected[kM7DSlot] == 4, "the module IDs of both sides");
  writeRacks("[1, 0, 0, 0, 5]");
  gxVerifyChassisConfiguration(session, chassis, &allMatch, configured, detected, status);
  expect(*status == 0 && allMatch == 0, "the chassis does not match another rack");
  expect(configured[kM7DSlot] == 4 && detected[kM7DSlot] == 5, "the differing module IDs");
  writeRacks("[1, 0,");
  allMatch = 7;
  gxVerifyChassisConfiguration(session, chassis, &allMatch, configured, detected, status);
  expect(*status < 0 && allMatch == 7, "a racks file that does not parse is an error");
  *status = 0;

  gxSaveConfiguration(session, status);
  expect(*status == 0, "the save");
}

static void check(tConfigHandle session, i32* status) {
  char chassis[2 * kGuidTextSize], text[64], module[kGuidTextSize], digitizer[kGuidTextSize];
  char communicator[kGuidTextSize];
  u32 length = 0, count = 0, moduleID = 0, address = 0, index = 0, valid = 0;
  f64 gains[3] = {0, 0, 0};

  gxGetSavedVELDChassisStringLength(session, &length, status);
  expect(*status == 0 && length == 40, "one chassis was saved");
  if (length != 40) return;
  gxGetSavedVELDChassis(session, chassis, status);

  gxGetChassisParameters(session, chassis, &address, text, communicator, status);
  expect(address == kAddress && strcmp(text, kID) == 0, "the address and the ID");
  gxGetVELDChassisTypeName(session, chassis, text, status);
  expect(strcmp(text, "VELD-C5B") == 0, "the model");
  gxGetNumSlots(session, chassis, &count, status);
  expect(count == kSlots, "the slot count");
  gxGetModuleID(session, chassis, kM7ASlot, &moduleID, status);
  expect(moduleID == 1, "the VELD-M7A");
  gxGetModuleID(session, chassis, 1, &moduleID, status);
  expect(moduleID == 0, "an empty slot");
  gxGetModuleGUID(session, chassis, kM7DSlot, module, status);
  gxGetModuleDigitizer(session, chassis, kM7DSlot, digitizer, status);
  expect(strcmp(digitizer, communicator) == 0, "the digitizer is the communicator");
  gxGetModuleDigitizer(session, chassis, 2, digitizer, status);
  expect(strcmp(digitizer, "") == 0, "a slot without digitizer");
  gxGetCabledDevice(session, chassis, kM7DSlot, digitizer, status);
  expect(strcmp(digitizer, communicator) == 0, "the cabled device");
  gxGetModuleDaisyChainIndex(session, chassis, kM7DSlot, &index, status);
  expect(index == 2, "the daisy-chain index");

  gxGetVELDJumperedModuleGainSettingArrayLength(session, module, &count, status);
  expect(count == 3, "three gains");
  if (count == 3) gxGetVELDJumperedModuleGainSetting(session, module, gains, status);
  expect(gains[0] == kGains[0] && gains[1] == kGains[1] && gains[2] == kGains[2], "the gains");
  gxIsValidVELDChassis(session, chassis, &valid, status);
  expect(*status == 0 && valid == 1, "the saved chassis is valid");
}

int main(int argc, char** argv) { return runRig(argc, argv, "veldRig", fill, check); }
