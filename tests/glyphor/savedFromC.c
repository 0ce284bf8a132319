/* A C99 program on the public header alone, that configures a rig, saves it and reads it back in a second process.
 *
 *   savedFromC write               makes an SW-32 switch and changes its default topology and channel lists, makes a
 *                                  TN-3 tuner and sets its resource name, makes a channel item and a task item and
 *                                  renames the task item, then saves; prints the GUIDs of the switch and the tuner
 *   savedFromC read SWITCH TUNER   finds all of that in the saved configuration; prints what differs
 *
 * Each exits with 0 when everything went as it should. */
#include <qzorvex/gx.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The class of SW-32. */
static const _GUID kSW32 = {0xC113DCE4, 0x409B, 0x5394, {0xB2, 0x80, 0x50, 0x25, 0xC0, 0x2F, 0x5E, 0xBF}};
/* The class of TN-3. */
static const _GUID kTN3 = {0x029EBC81, 0xEBAA, 0x5A84, {0x98, 0xE0, 0x2C, 0xB3, 0x88, 0x6E, 0xA8, 0xD8}};
static const char kResourceName[] = "Arb::Slot 3";
static const char kTopology[] = "2-Wire 16x1 Mux";
static const u32 kTopologyIndex = 1;
static const char kLoadChannels[] = "ch0|ch1";
static const char kSourceChannels[] = "ch5|ch6";
static const char kChannelItem[] = "Voltage In";
static const char kInformation[] = "wire to ai0";
static const char kTaskItemBefore[] = "Acquire";
static const char kTaskItemAfter[] = "Acquire All";

enum { kTextSize = 256 };

static int failures = 0;

static void expectText(const char* what, const char* found, const char* wanted) {
  if (strcmp(found, wanted) == 0) return;
  fprintf(stderr, "%s: \"%s\", not \"%s\"\n", what, found, wanted);
  ++failures;
}

static void expectStatus(const char* what, i32 found, i32 wanted) {
  if (found == wanted) return;
  fprintf(stderr, "%s: status %d, not %d\n", what, (int)found, (int)wanted);
  ++failures;
}

typedef void (*tLength)(tConfigHandle, const char*, u32*, i32*);
typedef void (*tText)(tConfigHandle, const char*, char*, i32*);
typedef void (*tTopologyLength)(tConfigHandle, const char*, u32, u32*, i32*);
typedef void (*tTopologyText)(tConfigHandle, const char*, u32, char*, i32*);

/* A result of unknown size, in two calls, into a buffer of kTextSize bytes. */
static void textOf(tConfigHandle session, tLength length, tText text, const char* object, char* buffer, i32* status) {
  u32 size = 0;
  buffer[0] = '\0';
  length(session, object, &size, status);
  if (size <= kTextSize) text(session, object, buffer, status);
}

static void topologyTextOf(tConfigHandle session, tTopologyLength length, tTopologyText text, const char* device,
                           u32 topology, char* buffer, i32* status) {
  u32 size = 0;
  buffer[0] = '\0';
  length(session, device, topology, &size, status);
  if (size <= kTextSize) text(session, device, topology, buffer, status);
}

static int writeRig(void) {
  i32 status = 0;
  char device[kGuidTextSize];
  char tuner[kGuidTextSize];
  char channel[kGuidTextSize];
  char task[kGuidTextSize];
  tConfigHandle session = gxInitializeSession(&status);
  gxCreateObject(session, &kSW32, device, &status);
  gxSetDefaultTopology(session, device, kTopology, &status);
  gxSetTopologyLoadChannels(session, device, kTopologyIndex, kLoadChannels, &status);
  gxSetTopologySourceChannels(session, device, 0, kSourceChannels, &status);
  gxCreateObject(session, &kTN3, tuner, &status);
  gxSetTunerArbResourceName(session, tuner, kResourceName, &status);

  gxCreateChannelUIItem(session, kChannelItem, channel, &status);
  gxSetUIItemAssistantInformation(session, channel, kInformation, &status);
  gxCreateTaskUIItem(session, kTaskItemBefore, task, &status);
  gxSetUIItemName(session, task, kTaskItemAfter, &status);

  gxSaveConfiguration(session, &status);
  gxFinalize(session, &status);
  expectStatus("configuring and saving", status, 0);
  if (failures == 0) printf("%s %s\n", device, tuner);
  return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

static void readSwitch(tConfigHandle session, const char* device) {
  i32 status = 0;
  char text[kTextSize];
  const u32 index = gxGetDefaultTopologyIndex(session, device, &status);
  if (index != kTopologyIndex) {
    fprintf(stderr, "default topology: %u, not %u\n", (unsigned)index, (unsigned)kTopologyIndex);
    ++failures;
  }
  topologyTextOf(session, gxGetTopologyLoadChannelsStringLength, gxGetTopologyLoadChannels, device, kTopologyIndex,
                 text, &status);
  expectText("load channels", text, kLoadChannels);
  topologyTextOf(session, gxGetTopologySourceChannelsStringLength, gxGetTopologySourceChannels, device, 0, text,
                 &status);
  expectText("source channels", text, kSourceChannels);
  expectStatus("reading the switch", status, 0);
}

static void readTuner(tConfigHandle session, const char* tuner) {
  i32 status = 0;
  char text[kTextSize];
  textOf(session, gxGetTunerArbResourceNameStringLength, gxGetTunerArbResourceName, tuner, text, &status);
  expectText("resource name", text, kResourceName);
  expectStatus("reading the tuner", status, 0);
}

static void readItems(tConfigHandle session) {
  i32 status = 0;
  char channel[kGuidTextSize];
  char task[kGuidTextSize];
  char text[kTextSize];
  u32 length = 0;

  gxGetChannelUIItemFromName(session, kChannelItem, channel, &status);
  textOf(session, gxGetUIItemAssistantInformationStringLength, gxGetUIItemAssistantInformation, channel, text, &status);
  expectText("assistant information", text, kInformation);
  gxGetTaskUIItemFromName(session, kTaskItemAfter, task, &status);
  textOf(session, gxGetUIItemNameStringLength, gxGetUIItemName, task, text, &status);
  expectText("task item", text, kTaskItemAfter);

  /* One item of each kind: 39 bytes for the GUID and 1. */
  gxGetAllChannelUIItemsStringLength(session, &length, &status);
  if (length == 40) gxGetAllChannelUIItems(session, text, &status);
  expectText("channel items", length == 40 ? text : "", channel);
  gxGetAllTaskUIItemsStringLength(session, &length, &status);
  if (length == 40) gxGetAllTaskUIItems(session, text, &status);
  expectText("task items", length == 40 ? text : "", task);
  expectStatus("reading the items", status, 0);

  /* The old name went with the rename. */
  gxGetTaskUIItemFromName(session, kTaskItemBefore, task, &status);
  expectStatus("the task item's old name", status, kErrorNotFound);
}

static int readRig(const char* device, const char* tuner) {
  i32 status = 0;
  tConfigHandle session = gxInitializeSession(&status);
  expectStatus("opening the configuration", status, 0);
  readSwitch(session, device);
  readTuner(session, tuner);
  readItems(session);
  gxFinalize(session, &status);
  return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

int main(int argc, char** argv) {
  if (argc == 2 && strcmp(argv[1], "write") == 0) return writeRig();
  if (argc == 4 && strcmp(argv[1], "read") == 0) return readRig(argv[2], argv[3]);
  fprintf(stderr, "usage: %s write | read SWITCH TUNER\n", argv[0]);
  return EXIT_FAILURE;
}
