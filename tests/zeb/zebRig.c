/* A C99 program on the flat interface alone: a ZEB-C17 connector block filled slot by slot.
 *
 * "fill" meets the fit, power and dual-stage rules on both sides, names the digitizer and saves; "check", run in a new
 * process afterwards, reads the saved rig back. Each prints what did not go as expected and exits with 1. */
#include <string.h>

#include "support/rig.h"

enum { kPowerSlot = 16, kUpperSlot = 8, kLowerSlot = 0, kSingleSlot = 9, kOutputSlot = 7 };
static const char kID[] = "Front";
static const char kDigitizerName[] = "zebDigitizer";

/* Runs on with a clean status after a step whose failure was the point. */
static void expectCode(i32* status, i32 code, const char* what) {
  expect(*status == code, what);
  *status = 0;
}

static void moduleClass(tConfigHandle session, const char* name, char classID[kGuidTextSize], i32* status) {
  gxGetZEBModuleCLSIDFromProductDisplayName(session, name, classID, status);
}

static void fill(tConfigHandle session, i32* status) {
  char carrier[kGuidTextSize], block[kGuidTextSize], module[kGuidTextSize], digitizer[kGuidTextSize];
  char ai1[kGuidTextSize], ai2[kGuidTextSize], ai3[kGuidTextSize], ao1[kGuidTextSize], ps9[kGuidTextSize];
  char ketra[kGuidTextSize];
  u32 node = 0, overloaded = 7, valid = 7;

  gxGetZEBCarrierClassGUIDFromDisplayName(session, "ZEB-C17", carrier, status);
  gxCreateZEBConnectorBlock(session, carrier, block, status);
  moduleClass(session, "ZEB-AI1", ai1, status);
  moduleClass(session, "ZEB-AI2", ai2, status);
  moduleClass(session, "ZEB-AI3", ai3, status);
  moduleClass(session, "ZEB-AO1", ao1, status);
  moduleClass(session, "ZEB-PS9", ps9, status);
  expect(*status == 0, "the connector block and the module classes");

  /* Fit: an analog output goes only where a slot offers one. */
  gxAddZEBModule(session, block, ao1, module, kUpperSlot, status);
  expectCode(status, kErrorModuleDoesNotFit, "an analog output in an upper slot is refused");
  gxAddZEBModule(session, block, ps9, module, kPowerSlot, status);
  gxAddZEBModule(session, block, ai2, module, kLowerSlot, status);
  gxAddZEBModule(session, block, ai3, module, kUpperSlot, status);
  expect(*status == 0, "the power supply and a pair of stages fit");

  /* Dual stage: a second stage above a first one is valid; a single stage in an upper slot is not. */
  gxVerifyZEBDualStage(session, block, kUpperSlot, &valid, status);
  expect(*status == 0 && valid == 1, "a second stage above a first stage is valid");
  gxAddZEBModule(session, block, ai1, module, kSingleSlot, status);
  gxVerifyZEBDualStage(session, block, kSingleSlot, &valid, status);
  expect(valid == 0, "the flag of a pair that is not valid reads 0");
  expectCode(status, kErrorSingleStageInUpperSlot, "a single stage in an upper slot is refused");
  gxRemoveZEBModule(session, block, kSingleSlot, status);

  /* Power: two analog inputs are within what the supply gives; adding an output is more. */
  gxCheckZEBPS9PowerOverload(session, block, kPowerSlot, &overloaded, status);
  expect(*status == 0 && overloaded == 0, "two analog inputs do not overload the supply");
  gxAddZEBModule(session, block, ao1, module, kOutputSlot, status);
  gxAddZEBModule(session, block, ai1, module, kSingleSlot + 1, status);
  gxCheckZEBPS9PowerOverload(session, block, kPowerSlot, &overloaded, status);
  expect(*status == 0 && overloaded == 1, "four modules overload the supply");
  gxRemoveZEBModule(session, block, kOutputSlot, status);
  gxRemoveZEBModule(session, block, kSingleSlot + 1, status);

  /* The digitizer: a simulated board, renamed. */
  gxGetDeviceClassGuidFromProductDisplayNameForSimulation(session, "Ketra-16", ketra, status);
  gxCreateSimulatedDevice(session, ketra, 0, 0, &node, status);
  gxGetDeviceGuidFromDeviceHandle(session, node, digitizer, status);
  gxSetZEBConnectorBlockDigitizer(session, block, digitizer, status);
  gxSetDeviceIdentifier(session, digitizer, kDigitizerName, status);
  gxSetZEBConnectorBlockID(session, block, kID, status);
  gxSaveConfiguration(session, status);
  expect(*status == 0, "the digitizer, the ID and the save");
}

/* The product display name of the object in the slot; empty for a placeholder. */
static void productInSlot(tConfigHandle session, const char* block, u32 slot, char* name, i32* status) {
  char object[kGuidTextSize];
  name[0] = '\0';
  gxGetZEBModuleGUID(session, block, slot, object, status);
  gxGetDeviceProductDisplayName(session, object, name, status);
}

static void check(tConfigHandle session, i32* status) {
  char blocks[2 * kGuidTextSize], text[64], digitizer[kGuidTextSize];
  u32 length = 0, overloaded = 7, valid = 7;

  gxGetSavedZEBConnectorBlocksStringLength(session, &length, status);
  expect(*status == 0 && length == 40, "one connector block was saved");
  if (length != 40) return;
  gxGetSavedZEBConnectorBlocks(session, blocks, status);

  gxGetZEBConnectorBlockID(session, blocks, text, status);
  expect(strcmp(text, kID) == 0, "the ID");
  gxGetZEBConnectorBlockTypeName(session, blocks, text, status);
  expect(strcmp(text, "ZEB-C17") == 0, "the type name");
  gxGetZEBConnectorBlockDigitizer(session, blocks, digitizer, status);
  gxGetDeviceIdentifier(session, digitizer, text, status);
  expect(strcmp(text, kDigitizerName) == 0, "the digitizer, by its new name");

  productInSlot(session, blocks, kLowerSlot, text, status);
  expect(strcmp(text, "ZEB-AI2") == 0, "the first stage");
  productInSlot(session, blocks, kUpperSlot, text, status);
  expect(strcmp(text, "ZEB-AI3") == 0, "the second stage");
  productInSlot(session, blocks, kPowerSlot, text, status);
  expect(strcmp(text, "ZEB-PS9") == 0, "the power supply");
  productInSlot(session, blocks, kOutputSlot, text, status);
  expect(strcmp(text, "") == 0, "the emptied slot");

  gxCheckZEBPS9PowerOverload(session, blocks, kPowerSlot, &overloaded, status);
  gxVerifyZEBDualStage(session, blocks, kUpperSlot, &valid, status);
  expect(*status == 0 && overloaded == 0 && valid == 1, "the saved rig meets its rules");
}

int main(int argc, char** argv) { return runRig(argc, argv, "zebRig", fill, check); }
