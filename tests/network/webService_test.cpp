// Reading, writing, locking, rebooting and updating a networked device through its web service.
#include <qzorvex/tINIString.h>
#include <qzorvex/tNetworkConfiguration.h>
#include <qzorvex/tTrelConfiguration.h>
#include <qzplatform/ksvEZPtr.h>
#include <qzplatform/tStatus2Description.h>

#include "network/testDevice.h"
#include "session/sessionFixture.h"

namespace nQZTest {
namespace {

using namespace nQZORVEX100;

// Class id that addDevice passes to storage.create, so a test's device starts as an object of this
// class and is given its attributes afterwards.
constexpr _GUID kLumioCLSID = nQZPlatform::guid("B7E5B166-5145-53AC-9CBB-5E5816365915");
constexpr nQZPlatform::tAttribute<i32> kPresent{0x5AC00011};
// Leads from the device to another object. addDevice follows this reference first and sets
// kModuleSerial on what it finds there, not on the device itself.
constexpr nQZPlatform::tReferenceAttribute kBus{0x20C00012};
constexpr nQZPlatform::tAttribute<u32> kModuleSerial{0x58C0000B};
constexpr nQZPlatform::tTextAttribute kDisplayName{0xB8C0000B};

// Both serials go to the session through addDevice and to the test device through webDevice. A
// lock request carries them as eight lower-case hex digits, so 0x1A2B is expected as 0x00001a2b
// and 0x20 as 0x00000020; a change here must be made in those expected strings too.
constexpr u32 kSleeve = 0x1A2B;
constexpr u32 kModule = 0x20;

// A present networked device that the session knows at that address.
_GUID addDevice(tTrelConfiguration& session, const std::string& address) {
  // One status runs through the calls down to the commit and is checked once at the end, so a
  // failure anywhere in the setup shows up there.
  tStatus2 status;
  const IksvStorageEZPtr storage(session.getPrimaryStorage(status));
  const IksvObjectEZPtr device = storage.create(kLumioCLSID, status);
  _GUID id{};
  device.copyGUIDTo(id, status);
  device.set(kPresent, 1, status);
  device.set(kDisplayName, u"bench lumio", status);
  device.get(kBus, status).set(kModuleSerial, kModule, status);
  auto& network = session.getNetworkConfiguration();
  network.createHLCaps(id, status);
  // Widens the address one char at a time, which is right only for ASCII text such as a dotted
  // address.
  network.setEthernetIP(id, tName(std::u16string(address.begin(), address.end())), status);
  network.setSleeveSerial(id, kSleeve, status);
  storage.commit(status);
  EXPECT_EQ(status.code(), 0);
  return id;
}

// The values are JSON written out: strings go through text() for their quotes, while the serials
// are plain decimal numbers, so kSleeve becomes 6699 and kModule 32. The map is the caller's own
// copy, to which tests add further settings before they start the device.
std::map<std::string, std::string> webDevice(const std::string& address) {
  return {{"address", text(address)},
          {"serial", std::to_string(kModule)},
          {"sleeve", std::to_string(kSleeve)},
          {"hostname", text("lumio")}};
}

class WebService : public testing::Test {
 protected:
  // Has to come before the first HTTPS request of the process, and this authority is the one that
  // signed the devices' certificates.
  void SetUp() override { trustDeviceAuthority(tTestDevice::authorityFile()); }
};

// The lock's body holds a space, an ampersand, a percent escape and a quote, and has to arrive
// unchanged: %41 must not turn into A. The backslash before the quote in the expected text is only
// the log's JSON escape.
TEST_F(WebService, LocksUnlocksAndRebootsWithTheBodyAsGiven) {
  const tTestDevice target(webDevice("10.77.0.20"), true);
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  const _GUID device = addDevice(*session, "10.77.0.20");
  tStatus2 status;
  EXPECT_EQ(finishRequest(network, network.lockNetworkedDevice(device, "user=a b&key=%41\"", status)).code(), 0);
  EXPECT_EQ(finishRequest(network, network.unlockNetworkedDevice(device, "user=a", status)).code(), 0);
  EXPECT_EQ(finishRequest(network, network.rebootNetworkedDevice(device, status)).code(), 0);

  const auto log = target.log();
  std::vector<std::string> requests;
  for (const auto& line : log) {
    // Only lines with a method key count as requests. Their number is asserted before the checks
    // below index into the list.
    if (line.find("\"method\"") != std::string::npos) requests.push_back(line);
  }
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_THAT(requests[0], testing::HasSubstr(R"("path": "/qz/device/lock")"));
  EXPECT_THAT(requests[0],
              testing::HasSubstr(R"("serialNumber": ["0x00001a2b"], "cartridgeSerialNumber": ["0x00000020"])"));
  EXPECT_THAT(requests[0], testing::HasSubstr(R"("body": "user=a b&key=%41\"")"));
  EXPECT_THAT(requests[0], testing::HasSubstr(R"("content-type": "application/x-www-form-urlencoded")"));
  EXPECT_THAT(requests[1], testing::HasSubstr(R"("path": "/qz/device/unlock")"));
  EXPECT_THAT(requests[2], testing::HasSubstr(R"("method": "POST", "path": "/qz/device/reboot")"));
  EXPECT_THAT(requests[2], testing::HasSubstr(R"("body": "")"));
  // A reboot has nothing to send, so no expect header may ask the device for an interim answer
  // first.
  EXPECT_THAT(requests[2], testing::Not(testing::HasSubstr("expect")));
}

TEST_F(WebService, ReadsTheConfigurationAsINIText) {
  auto settings = webDevice("10.77.0.21");
  settings["ini"] = text("[device]\nname = \"rig 4\"\n");
  const tTestDevice target(settings, true);
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  const _GUID device = addDevice(*session, "10.77.0.21");
  tStatus2 status;
  const auto token = network.getNetworkedIniConfig(device, status);
  // The token leads back to its device, even while the operation may still be running.
  EXPECT_EQ(network.getObjIDFromAsyncOp(token, status), device);
  ASSERT_TRUE(eventually([&] { return network.pollAsyncOp(token, status) == kAsyncOpFinished; }));
  // The record is borrowed: the test does not delete it, and reads the name out of it before it
  // destroys the token.
  const tINIString* ini = network.getNetworkedIniConfigFromAsyncOp(token, status);
  ASSERT_NE(ini, nullptr);
  std::string name;
  ini->getItem("device", "name", name, status);
  EXPECT_EQ(name, "rig 4");
  network.destroyAsyncOp(token, status);
  EXPECT_EQ(status.code(), 0);
}

TEST_F(WebService, ReadsALongReplyToItsEndAndRefusesAHugeOne) {
  // 1 << 20 is 1,048,576 and has to be read through, while 17 << 20 is 17,825,792 and has to end
  // in kErrorReceiveFailed, so the limit lies somewhere between them.
  const struct {
    long padding;
    i32 code;
  } cases[] = {{1 << 20, 0}, {17 << 20, kErrorReceiveFailed}};
  for (const auto& c : cases) {
    auto settings = webDevice("10.77.0." + std::to_string(30 + (c.code != 0)));
    settings["ini"] = text("[device]\nname = \"last\"\n");
    settings["pad_reply"] = std::to_string(c.padding);
    const tTestDevice target(settings, true);
    auto session = openLocal();
    auto& network = session->getNetworkConfiguration();
    const _GUID device = addDevice(*session, target.address());
    tStatus2 status;
    const auto token = network.getNetworkedIniConfig(device, status);
    ASSERT_TRUE(eventually([&] { return network.pollAsyncOp(token, status) == kAsyncOpFinished; }));
    const tINIString* ini = network.getNetworkedIniConfigFromAsyncOp(token, status);
    std::string name;
    // A refused reply may leave no record to read, and the name then stays empty, as the check
    // below expects for that case.
    if (ini != nullptr) ini->getItem("device", "name", name, status);
    network.destroyAsyncOp(token, status);
    EXPECT_EQ(status.code(), c.code) << c.padding;
    EXPECT_EQ(name, c.code == 0 ? "last" : "") << c.padding;
  }
}

TEST_F(WebService, SubmitsTheConfigurationWithFilesThatPythonReads) {
  const tTestDevice target(webDevice("10.77.0.22"), true);
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  const _GUID device = addDevice(*session, "10.77.0.22");
  const auto folder = scratchDirectory() / "uploads";
  // The content holds a line shaped like a multipart boundary. If the request used a boundary that
  // occurs in a file, the parser would end the part there, so the check below wants this content
  // back whole.
  writeFile(folder / "a.bin", "first\r\n--------boundary0--\r\n");
  writeFile(folder / "b.bin", "second");
  writeFile(folder / "c\"x.cal", "third");
  const auto wide = [](const std::filesystem::path& path) { return path.u16string(); };
  tStatus2 status;
  // The INI text travels as a field without a file name, and two of the files share the field name
  // data. A quote in a file name or a line break in a field name would end the quoted header value
  // early, so they are expected as %22 and %0D%0A, and "X: 1" stays part of the name instead of
  // becoming a header line.
  const auto token = network.setNetworkedIniConfig(
      device, "[device]\nname = rig\n",
      {{wide(folder / "a.bin"), "data"}, {wide(folder / "b.bin"), "data"}, {wide(folder / "c\"x.cal"), "cal\r\nX: 1"}},
      status);
  EXPECT_EQ(finishRequest(network, token).code(), 0);
  const auto log = target.log();
  ASSERT_FALSE(log.empty());
  const std::string& request = log.back();
  EXPECT_THAT(request,
              testing::HasSubstr(
                  R"({"name": "DeviceConfigurationINI", "filename": null, "content": "[device]\nname = rig\n"})"));
  EXPECT_THAT(request, testing::HasSubstr(R"("content": "first\r\n--------boundary0--\r\n"})"));
  EXPECT_THAT(request, testing::HasSubstr(R"("name": "data", "filename": ")" + (folder / "b.bin").string() +
                                          R"(", "content": "second"})"));
  EXPECT_THAT(request, testing::HasSubstr(R"("name": "cal%0D%0AX: 1", "filename": ")" +
                                          (folder / "c%22x.cal").string() + R"(", "content": "third"})"));
}

// No device is started at this address, since these uploads are refused when they are requested:
// the call gives token 0 and the status says why, which leaves no operation to wait for.
TEST_F(WebService, RefusesUploadsThatCannotBeSent) {
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  const _GUID device = addDevice(*session, "10.77.0.23");
  const auto folder = scratchDirectory() / "uploads";
  // Counted on top of the file's own size. With these 47, fits.bin comes to kUploadLimit - 1 and
  // is accepted, while over.bin comes to exactly kUploadLimit and is refused.
  const size_t header = 47;
  writeFile(folder / "fits.bin", std::string(kUploadLimit - header - 1, 'x'));
  writeFile(folder / "over.bin", std::string(kUploadLimit - header, 'x'));

  tStatus2 status;
  EXPECT_EQ(network.updateNetworkedFirmware(device, (folder / "over.bin").u16string(), status), 0u);
  EXPECT_EQ(status.code(), kErrorFirmwareTooLarge);
  // Cleared so that the next check sees the error of its own call and not the one just expected.
  status.clear();
  const auto token = network.updateNetworkedFirmware(device, (folder / "fits.bin").u16string(), status);
  EXPECT_NE(token, 0u);
  // Being accepted is all that matters here, so the token is destroyed without waiting for a
  // result.
  network.destroyAsyncOp(token, status);

  status.clear();
  EXPECT_EQ(network.setNetworkedIniConfig(device, "", {{(folder / "over.bin").u16string(), "f"}}, status), 0u);
  EXPECT_EQ(status.code(), kErrorUploadTooLarge);
  status.clear();
  EXPECT_EQ(network.setNetworkedIniConfig(device, "", {{(folder / "missing.bin").u16string(), "f"}}, status), 0u);
  EXPECT_EQ(status.code(), kErrorCannotOpenFile);
  ASSERT_NE(status.description(), nullptr);
  EXPECT_NE(status.description()->findReportItem(137), nullptr);
}

TEST_F(WebService, UpdatesTheFirmware) {
  const tTestDevice target(webDevice("10.77.0.24"), true);
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  const _GUID device = addDevice(*session, "10.77.0.24");
  // The literal is split because the hex escape would otherwise take the E as another digit. The
  // length 7 is given because the string would otherwise end at the zero byte, after four
  // characters.
  writeFile(scratchDirectory() / "fw.img", std::string("\x7f"
                                                       "ELF\0\1\2",
                                                       7));
  tStatus2 status;
  EXPECT_EQ(finishRequest(network,
                          network.updateNetworkedFirmware(device, (scratchDirectory() / "fw.img").u16string(), status))
                .code(),
            0);
  EXPECT_THAT(target.log().back(), testing::HasSubstr(R"("path": "/qz/device/firmware-update")"));
  EXPECT_THAT(target.log().back(), testing::HasSubstr(R"("body": "\u007fELF\u0000\u0001\u0002")"));
}

TEST_F(WebService, ReportsTheDevicesOwnErrorsAndRefusals) {
  auto settings = webDevice("10.77.0.25");
  // The code in a reply's [status] section becomes the result of the request, with file and line
  // as its origin where they are given. A positive code such as 17 comes through as well, and a
  // reply without such a section counts as success, so the unlock gives 0.
  settings["replies"] = R"({"reboot": "[status]\ncode = -12345\nfile = \"fw/reboot.c\"\nline = 77\n",
                            "lock": "[status]\ncode = 17\n", "unlock": "not an error"})";
  const tTestDevice target(settings, true);
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  const _GUID device = addDevice(*session, "10.77.0.25");
  tStatus2 status;
  const tStatus2 reboot = finishRequest(network, network.rebootNetworkedDevice(device, status));
  EXPECT_EQ(originOf(reboot), "-12345 fw/reboot.c:77");
  EXPECT_EQ(reboot.component(), "Remote Device");
  ASSERT_NE(reboot.description(), nullptr);
  EXPECT_NE(reboot.description()->findReportItem(1), nullptr);
  EXPECT_EQ(finishRequest(network, network.lockNetworkedDevice(device, "", status)).code(), 17);
  EXPECT_EQ(finishRequest(network, network.unlockNetworkedDevice(device, "", status)).code(), 0);
}

TEST_F(WebService, ARefusalWithoutTheDevicesCodeIsAFailure) {
  auto settings = webDevice("10.77.0.26");
  // The reply "denied" holds no code of the device's own, so the HTTP status has to decide. With
  // 403 the result is kErrorReceiveFailed, not the success that a plain text reply gets in the
  // test above.
  settings["http_status"] = "403";
  settings["replies"] = R"({"firmware-update": "denied"})";
  const tTestDevice target(settings, true);
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  const _GUID device = addDevice(*session, "10.77.0.26");
  writeFile(scratchDirectory() / "fw.img", "image");
  tStatus2 status;
  EXPECT_EQ(finishRequest(network,
                          network.updateNetworkedFirmware(device, (scratchDirectory() / "fw.img").u16string(), status))
                .code(),
            kErrorReceiveFailed);
}

// A request to a device whose certificate is for `certified`, with `authority` trusted, fails with `origin` before any
// body goes out. The trusted authority is read once a process, so each test makes one such request.
void expectRefusedBeforeAnyBody(const std::filesystem::path& authority, const char* address, const char* certified,
                                const std::string& origin) {
  trustDeviceAuthority(authority);
  auto settings = webDevice(address);
  // Replaces the address in the certificate, while the device still listens at `address`.
  settings["certified"] = text(certified);
  const tTestDevice target(settings, true);
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  const _GUID device = addDevice(*session, address);
  tStatus2 status;
  EXPECT_EQ(originOf(finishRequest(network, network.lockNetworkedDevice(device, "secret", status))), origin);
  // The body is the word searched for, so a log line that contains it would show that the body was
  // sent in spite of the failed handshake.
  for (const auto& line : target.log()) EXPECT_THAT(line, testing::Not(testing::HasSubstr("secret")));
}

// Both fail where a lock is sent, since the handshake is part of sending.
TEST(WebServiceTrust, AnUntrustedCertificateFailsBeforeAnyBodyIsSent) {
  // The certificate is for the right address, so only its signer is wrong. These tests are outside
  // the WebService fixture because its SetUp would trust the right authority first.
  expectRefusedBeforeAnyBody(tTestDevice::otherAuthorityFile(), "10.77.0.27", "10.77.0.27", "-50265 tHTTPWrapper:147");
}

TEST(WebServiceTrust, ACertificateForAnotherAddressFailsBeforeAnyBodyIsSent) {
  // A name that does not match has no code of its own in the table.
  expectRefusedBeforeAnyBody(tTestDevice::authorityFile(), "10.77.0.28", "10.77.0.99", "-50802 tHTTPWrapper:147");
}

}  // namespace
}  // namespace nQZTest
