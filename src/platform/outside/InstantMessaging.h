#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DiskFault.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Value.h"

namespace platform::http {
class HttpTask;
}

namespace platform::outside {

// The kinds of a message body, and the delivery states of a message, as the service names them.
enum class IMMessageBodyType { Text = 1, Image = 2, Video = 3, Location = 4, Voice = 5, File = 6 };
enum class IMDeliveryState { Pending = 0, Delivering = 1, Delivered = 2, Failure = 3 };

// A picture of an image message: where the service keeps it (an address the logged-in client
// may fetch) and where the device keeps it once fetched or taken.
struct IMChatImage {
  std::string localPath;   // "" until the picture is on the device
  std::string remotePath;  // "" until the service has it
  double width = 0;        // points
  double height = 0;
};

// One body of a message: a text, or a picture with its thumbnail. Shared by its message and
// changed only on the main run loop (a fetch fills in the local paths).
class IMMessageBody {
 public:
  IMMessageBodyType type = IMMessageBodyType::Text;
  std::string text;         // text bodies
  std::string displayName;  // image bodies ("image.jpg")
  IMChatImage image;        // image bodies: the full picture
  IMChatImage thumbnail;    // image bodies: the small picture the chat list shows

  static std::shared_ptr<IMMessageBody> textBody(std::string text);
  // A picture to send: its encoded bytes (PNG or JPEG) and its size in points. The client keeps
  // the bytes on the device when it prepares the message and hands them to the service.
  static std::shared_ptr<IMMessageBody> imageBody(std::string bytes, double width, double height,
                                                  std::string displayName);
  // The same of bytes held elsewhere too (a picked photo's): shared, not copied; never changed.
  static std::shared_ptr<IMMessageBody> sharedImageBody(std::shared_ptr<const std::string> bytes, double width,
                                                        double height, std::string displayName);

  // The bytes of a picture still to be handed to the service (empty once sent, or for others).
  const std::string& pendingBytes() const;

 private:
  friend class LocalInstantMessaging;
  friend class MessagingAnswers;
  std::shared_ptr<const std::string> pendingBytes_;
};

// One message of a one-to-one conversation. Account names are kept in lower case, as the
// service keeps them; the time stamp is in milliseconds since 1970. The client sets the id,
// the sender and the time stamp when it prepares a message for sending, and the delivery state
// as the service answers. Main run loop only.
class IMMessage {
 public:
  std::string messageId;
  std::string from;
  std::string to;
  long long timestamp = 0;
  std::vector<std::shared_ptr<IMMessageBody>> messageBodies;
  Value ext;  // the extension dictionary (nil when none)
  bool requireEncryption = false;
  bool isRead = false;
  IMDeliveryState deliveryState = IMDeliveryState::Pending;
  // Why the message can never be sent ("" while it can): the service refused it as it is, or its
  // picture cannot be made into one the service takes. Such a message fails at once when it is
  // sent again, and is not kept on the device for a later run.
  std::string refusal;

  // A one-to-one message to `receiver` with one body, not yet prepared.
  static std::shared_ptr<IMMessage> messageTo(const std::string& receiver, std::shared_ptr<IMMessageBody> body);
};

// The conversation of the logged-in account with one other account (the chatter): its history
// on the service, paged backwards, and what the client knows of it since the login (the latest
// message, the unread count). A handle: it follows whichever account is logged in.
class IMConversation {
 public:
  using Messages = std::vector<std::shared_ptr<IMMessage>>;
  virtual ~IMConversation() = default;

  virtual const std::string& chatter() const = 0;
  // Up to `count` messages stamped before `beforeTimestamp` (milliseconds), the newest of them,
  // oldest first. Asked of the service: `done` runs on a later turn of the main run loop, with
  // nothing when nobody is logged in or the service cannot answer.
  virtual void loadMessagesBefore(long long beforeTimestamp, int count, std::function<void(Messages)> done) = 0;
  virtual std::shared_ptr<IMMessage> latestMessage() const = 0;
  virtual int unreadMessagesCount() const = 0;
  // Marks every message of the conversation read, here and on the service.
  virtual void markAllMessagesAsRead() = 0;
};

// What the client's chat manager tells its delegates: messages that arrived while logged in,
// the outcome of each send, and the messages that waited on the service while the account was
// away (handed over once, at login, before the login's completion runs). All on the main run
// loop; every call is optional. A delegate is held weakly.
class IMChatManagerDelegate {
 public:
  virtual ~IMChatManagerDelegate() = default;
  virtual void didReceiveMessage(const std::shared_ptr<IMMessage>& message) {}
  virtual void didSendMessage(const std::shared_ptr<IMMessage>& message, const std::optional<std::string>& error) {}
  virtual void didReceiveOfflineMessages(const std::vector<std::shared_ptr<IMMessage>>& offlineMessages) {}
  // A message that failed could not be kept on the device (the disk refused it that way): it is
  // there for this run alone, and a later run will not show it.
  virtual void didFailToKeepMessage(const std::shared_ptr<IMMessage>& message, DiskFault fault) {}
};

// The client of the instant-messaging cloud service that carries the customer-service chat:
// registered once at start-up with the app's key and the name of the push certificate, told of
// the application's life cycle and pushes; it logs an account in with its user name and
// password and off (optionally unbinding the device's push token from the account), sends and
// receives one-to-one messages with text or picture bodies and an extension dictionary, pages
// a conversation's history and fetches pictures. Completions and delegate calls arrive on the
// main run loop (the client is given no queue of its own). Main thread only; resetAll() drops
// the installed client.
class InstantMessaging {
 public:
  // Empty when the operation succeeded, else the service's description of the failure.
  using Completion = std::function<void(const std::optional<std::string>& error)>;
  // A message and the failure, if any, of what was done with it.
  using MessageCompletion =
      std::function<void(const std::shared_ptr<IMMessage>& message, const std::optional<std::string>& error)>;

  virtual ~InstantMessaging() = default;

  // The installed client: a LocalInstantMessaging unless another was installed.
  static std::shared_ptr<InstantMessaging> shared();
  static void install(std::shared_ptr<InstantMessaging> client);

  // --- Registration and the application's life cycle
  virtual void registerSDKWithAppKey(const std::string& appKey, const std::string& apnsCertName) = 0;
  // The chat manager's delegates; added without a queue of their own (callbacks on the main loop).
  virtual void addDelegate(const std::shared_ptr<IMChatManagerDelegate>& delegate) = 0;
  virtual void removeDelegate(const IMChatManagerDelegate* delegate) = 0;
  virtual void applicationDidFinishLaunchingWithOptions(const Value& launchOptions) = 0;
  virtual void applicationWillResignActive() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
  virtual void applicationDidBecomeActive() = 0;
  virtual void applicationWillTerminate() = 0;
  // The device token as the system handed it over (raw bytes).
  virtual void didRegisterForRemoteNotificationsWithDeviceToken(const std::string& tokenBytes) = 0;
  virtual void didFailToRegisterForRemoteNotificationsWithError(const std::string& error) = 0;
  virtual void didReceiveRemoteNotification(const Value& payload) = 0;
  virtual void didReceiveLocalNotification(const Value& userInfo) = 0;

  // --- The account
  // A log-off before the login has completed abandons it: its completion then reports that.
  virtual void asyncLoginWithUsername(const std::string& username, const std::string& password,
                                      Completion completion) = 0;
  virtual void asyncLogoffWithUnbindDeviceToken(bool unbindDeviceToken, Completion completion) = 0;

  virtual bool isLoggedIn() const = 0;
  // The account logged in ("" when none).
  virtual std::string loginUsername() const = 0;
  // The bearer token of the current login, for the service's file downloads ("" when none).
  virtual std::string loginToken() const = 0;

  // --- Conversations and messages
  // The one-to-one conversation with the account (names compared in lower case).
  virtual std::shared_ptr<IMConversation> conversationForChatter(const std::string& chatter) = 0;
  // Sends a message (again, when it was sent before: it keeps its id). `prepared` runs once the
  // client has given it its id, sender and time stamp and marked it delivering; `completion`
  // once the service took it (delivered) or refused it, or it could not be sent (failure); the
  // delegates' didSendMessage follows the completion. Never sent more than once by itself; messages
  // reach the service in the order they were sent. A picture goes reduced to one the service takes,
  // upright and without its metadata (see LocalInstantMessaging::kPictureSide), made so off the run
  // loop between `prepared` and the sending; one that cannot be, and a message the service refuses
  // as it is, fail with the message's `refusal` set: sending it again cannot deliver it.
  virtual void asyncSendMessage(const std::shared_ptr<IMMessage>& message, MessageCompletion prepared,
                                MessageCompletion completion) = 0;
  // Fetches the thumbnail, or the full picture, of an image message's first body onto the device
  // (filling in its local path). The session's token goes with the request only to the service's
  // own origin; a picture elsewhere is fetched without it.
  virtual void asyncFetchMessageThumbnail(const std::shared_ptr<IMMessage>& message, MessageCompletion completion) = 0;
  virtual void asyncFetchMessage(const std::shared_ptr<IMMessage>& message, MessageCompletion completion) = 0;
  // Empties the client's cache of files (the pictures fetched and sent), but for the pictures of
  // messages still to be sent. False when the disk would not remove a file, or would not tell
  // which are still to be sent (then none goes).
  virtual bool clearCachedFiles() = 0;

  // --- Push options of the account's device: how pushes show, and whether the service holds
  // them back (noDisturbStatus 0 = no holding back).
  struct PushOptions {
    int displayStyle = 0;
    int noDisturbStatus = 0;
  };
  virtual PushOptions pushOptions() const = 0;
  // Sends the options to the service; nothing is reported back.
  virtual void asyncUpdatePushOptions(const PushOptions& options) = 0;
};

// How the local client reads what its service answers: each reading takes the decoded body as it
// came, whatever it holds, and gives what the client keeps of it, leaving out what is not what it
// expects. No state of its own; main run loop only (a picture already on the device is found in
// the app's caches folder).
class MessagingAnswers {
 public:
  // A conversation as a login's answer sums it up.
  struct Conversation {
    std::shared_ptr<IMMessage> latest;
    int unread = 0;
  };
  // What a login's answer brings: the session token ("" when there is none), each conversation
  // by its chatter (in lower case), and the messages that waited while the account was away.
  struct Login {
    std::string token;
    std::map<std::string, Conversation> conversations;
    std::vector<std::shared_ptr<IMMessage>> offline;
  };

  static Login login(const Value& body);
  // The messages of a list (history, new messages); none for what is not one.
  static std::vector<std::shared_ptr<IMMessage>> messages(const Value& list);
  // A send's answer: the service's addresses of the pictures of `message`, which it keeps now
  // (their bytes are no longer the client's to send).
  static void sent(const Value& body, IMMessage& message);
  // Why a request failed: the service's own words, or what its status says.
  static std::string error(int statusCode, const Value& body);
};

// The client as it works here: it speaks JSON over HTTP to the local messaging service, which
// the local marketplace serves under the path "outside.imServicePath" of the deployment on the
// marketplace's host ("server.baseAddress"). A login checks the account's password on the
// service and hands back a session token; while logged in the client asks the service for new
// messages every kSyncInterval seconds of the app's clock (syncNow() at once: the service's
// push over its connection), and reports them to the delegates, each once. The service hands a
// message over until the client tells it (with its next asking, made at once, or its log-off)
// that it has it: an answer lost on the way loses no message. Pictures are kept under the
// app's caches folder ("IMFiles"). Every call is recorded in order (passwords, keys and tokens
// are never put into the record); tests may make the next login fail without asking the service.
class LocalInstantMessaging : public InstantMessaging, public std::enable_shared_from_this<LocalInstantMessaging> {
 public:
  static constexpr double kSyncInterval = 2.0;
  static constexpr double kRequestTimeout = 20.0;
  // A thumbnail fits in a square of this side (points), keeping the picture's proportions.
  static constexpr double kThumbnailSide = 120.0;
  // A picture goes to the service upright, its proportions kept, no longer than this on its longer
  // side (pixels) and in no more than kMaxPictureBytes, as a messaging client sends a photo: its
  // Base64 in the send's JSON stays well within the megabyte the service takes of a request. A PNG
  // or JPEG within both goes as it is but for its metadata; a larger one, a turned one, a JPEG of
  // ink's colours (CMYK, YCCK), a malformed one (a stray byte, a segment cut short, no end) and a
  // GIF are sent as a JPEG made anew (ui::PictureReduction, on the background worker).
  static constexpr std::uint32_t kPictureSide = 1280;
  static constexpr std::size_t kMaxPictureBytes = std::size_t{512} << 10;
  // The pictures' files are kept within this, as the remote pictures' disk cache is: the least
  // recently used go first as a picture is written, never one a message still to be sent needs.
  static constexpr std::uint64_t kFilesBytes = std::uint64_t{128} << 20;

  struct Call {
    // "login", "logoff", "updatePushOptions", "registerSDK", "addDelegate", "removeDelegate",
    // "send", or the hook's name ("applicationDidBecomeActive", "didReceiveRemoteNotification", ...).
    std::string name;
    std::string username;            // the account of a login, the receiver of a send
    bool unbindDeviceToken = false;  // of a logoff
  };

  LocalInstantMessaging();
  ~LocalInstantMessaging() override;

  // The installed client when it is a local one (the default), else null.
  static std::shared_ptr<LocalInstantMessaging> installed();

  void registerSDKWithAppKey(const std::string& appKey, const std::string& apnsCertName) override;
  void addDelegate(const std::shared_ptr<IMChatManagerDelegate>& delegate) override;
  void removeDelegate(const IMChatManagerDelegate* delegate) override;
  void applicationDidFinishLaunchingWithOptions(const Value& launchOptions) override;
  void applicationWillResignActive() override { record("applicationWillResignActive"); }
  void applicationDidEnterBackground() override { record("applicationDidEnterBackground"); }
  void applicationWillEnterForeground() override { record("applicationWillEnterForeground"); }
  void applicationDidBecomeActive() override { record("applicationDidBecomeActive"); }
  void applicationWillTerminate() override { record("applicationWillTerminate"); }
  void didRegisterForRemoteNotificationsWithDeviceToken(const std::string& tokenBytes) override;
  void didFailToRegisterForRemoteNotificationsWithError(const std::string& error) override;
  void didReceiveRemoteNotification(const Value& payload) override;
  void didReceiveLocalNotification(const Value& userInfo) override;

  void asyncLoginWithUsername(const std::string& username, const std::string& password, Completion completion) override;
  void asyncLogoffWithUnbindDeviceToken(bool unbindDeviceToken, Completion completion) override;
  bool isLoggedIn() const override { return !username_.empty(); }
  std::string loginUsername() const override { return username_; }
  std::string loginToken() const override { return token_; }

  std::shared_ptr<IMConversation> conversationForChatter(const std::string& chatter) override;
  void asyncSendMessage(const std::shared_ptr<IMMessage>& message, MessageCompletion prepared,
                        MessageCompletion completion) override;
  void asyncFetchMessageThumbnail(const std::shared_ptr<IMMessage>& message, MessageCompletion completion) override;
  void asyncFetchMessage(const std::shared_ptr<IMMessage>& message, MessageCompletion completion) override;
  bool clearCachedFiles() override;
  // The bound of the pictures' files (kFilesBytes unless set), applied at once.
  static void setFilesLimit(std::uint64_t bytes);
  // The names of the pictures' files that messages still to be sent are sent again from: those
  // the device keeps (of every account) and those this run keeps that the disk would not take.
  // None when the disk would not read what it keeps.
  std::optional<std::set<std::string>> picturesToSend() const;

  PushOptions pushOptions() const override { return pushOptions_; }
  void asyncUpdatePushOptions(const PushOptions& options) override;

  // Asks the service for new messages now (as its push would bring them), unless a request for
  // them is already on its way; then once more after it.
  void syncNow();
  // The service's address ("http://HOST:PORT/im/"), from the deployment.
  static std::string serviceAddress();
  // Where the device keeps each account's messages that the service has not taken (failed, or
  // on their way when a run ended), and the names of those files ("<account>.json").
  static std::filesystem::path keptFolder();
  static bool isKeptFileName(std::string_view name);

  const std::vector<Call>& calls() const { return calls_; }
  std::size_t count(const std::string& name) const;
  // The names of the calls, in order.
  std::vector<std::string> callNames() const;

  // What the client was registered with (empty before).
  const std::string& appKey() const { return appKey_; }
  const std::string& apnsCertName() const { return apnsCertName_; }
  // The chat manager's delegates that are still alive.
  std::size_t delegateCount() const;
  // The device token handed over (raw bytes; "" before one) and the pushes received.
  const std::string& deviceToken() const { return deviceToken_; }
  const std::vector<Value>& receivedNotifications() const { return received_; }
  // The next login fails with this error, whatever the password, without asking the service.
  void failNextLogin(std::string error) { nextLoginError_ = std::move(error); }
  // A login or a request for new messages is on its way to the service.
  bool isLoggingIn() const { return loginTask_ != nullptr; }

 private:
  using Summary = MessagingAnswers::Conversation;
  class Conversation;

  void record(std::string name, std::string username = {}, bool unbind = false) {
    calls_.push_back(Call{std::move(name), std::move(username), unbind});
  }
  void dropDelegate(const IMChatManagerDelegate* delegate);
  std::vector<std::shared_ptr<IMChatManagerDelegate>> liveDelegates() const;
  void loginAnswered(int statusCode, const Value& body, const std::string& username, Completion completion);
  void abandonLogin(const std::string& reason);
  void endSession();
  void scheduleSync();
  void sync();
  // Reports the messages of a sync's answer not reported before; whether there were any.
  bool syncAnswered(const Value& body);
  void noteMessage(const std::shared_ptr<IMMessage>& message, bool incoming);
  void sendAnswered(const std::shared_ptr<IMMessage>& message, int statusCode, const Value& body,
                    const MessageCompletion& completion);
  void fetchPicture(const std::shared_ptr<IMMessage>& message, bool thumbnail, MessageCompletion completion);
  // What became of a message's pictures as it was sent.
  struct Making {
    bool started = false;  // handed to the worker: the message takes its turn once they are made
    bool onDevice = true;  // each is on the device, as it came or made
    std::string failure;   // why the send fails at once, though the message may be sent again
  };
  // Hands the message's pictures to the background worker to be made ones the service takes
  // (kPictureSide, kMaxPictureBytes), sized as they will show; not when it has none to make. Once
  // they are made (or found not to be) the message takes its turn (sendNext). A picture not yet on
  // the device is written there first as it came, so that a run ended while it is made leaves the
  // message kept to be made and sent by the next: by the worker too (a photo of tens of megabytes
  // would hold the run loop), its bytes shared rather than copied, and the message kept once they
  // are written; a run that ends before writes them as the client goes. One over what any picture
  // may take (ui::PictureDecoder::kSending) is refused at once. Pictures not on the device (still
  // to be written, or the disk would not take them) wait in memory, no more in all than one picture
  // may take (else the send fails).
  Making makePictures(const std::shared_ptr<IMMessage>& message);
  // The pictures of a message on their way to the device as they came (see makePictures).
  struct Originals;
  struct Writing {
    std::shared_ptr<IMMessage> message;
    std::vector<std::shared_ptr<IMMessageBody>> bodies;  // its pictures to be made
    std::vector<std::shared_ptr<IMMessageBody>> writes;  // those of the originals, one for each
    std::shared_ptr<Originals> originals;
  };
  // Back on the run loop once the worker wrote them (or tried): the message is kept when each is on
  // the device, and its pictures go to be made.
  void originalsWritten(const Writing& writing);
  // Hands the pictures to the worker to be made, from their files or, those the disk would not
  // take, their bytes.
  void reducePictures(const std::shared_ptr<IMMessage>& message, const std::vector<std::shared_ptr<IMMessageBody>>& bodies);
  // Writes what is still to be written as it came, and keeps its messages: the run is ending.
  void finishWritingOriginals();
  // Hands the next message whose turn it is to the service: one at a time, in the order they
  // were sent, so that none overtakes another on its way.
  void sendNext();
  // A POST of JSON to the service; `done` gets the status (0: no answer) and the decoded body.
  std::shared_ptr<http::HttpTask> post(const std::string& path, const Value& body,
                                       std::function<void(int statusCode, const Value& body)> done);
  std::string chatterOf(const IMMessage& message) const;
  // The message kept on the device (replacing its earlier copy), or no longer kept. What the disk
  // refused keeps it for this run alone (unkept_), written with the next message kept; the fault
  // is none while a copy of it on the device stands.
  DiskFault keep(const IMMessage& message);
  void forget(const std::string& account, const std::string& messageId);
  // Adds to a page of the history with the chatter the kept messages stamped before
  // `beforeTimestamp` that it lacks, and keeps the newest `count` of them, oldest first.
  void addKept(const std::string& chatter, long long beforeTimestamp, std::size_t count,
               std::vector<std::shared_ptr<IMMessage>>& messages);

  std::vector<Call> calls_;
  std::string appKey_;
  std::string apnsCertName_;
  std::vector<std::weak_ptr<IMChatManagerDelegate>> delegates_;
  std::string deviceToken_;
  std::vector<Value> received_;
  std::string username_;
  std::string token_;
  std::optional<std::string> nextLoginError_;
  PushOptions pushOptions_;

  std::shared_ptr<http::HttpTask> loginTask_;
  Completion loginCompletion_;
  std::shared_ptr<http::HttpTask> syncTask_;
  bool syncAgain_ = false;
  TimerHandle syncTimer_;
  // The ids of the messages handed to the delegates (offline or new) since the login whose
  // receipt no answer of the service has confirmed yet: told with every asking and the log-off.
  std::set<std::string> unacknowledged_;
  std::map<std::string, Summary> summaries_;  // by chatter, since the login
  std::map<std::string, std::weak_ptr<Conversation>> conversations_;
  unsigned long long session_ = 0;  // bumped at every login and log-off: late answers are dropped
  std::set<std::string> sending_;   // the ids of the messages on their way
  // The messages sent that the service has not been asked to take yet, in order; the session they
  // were sent in (another's must not send them), and whether their pictures are made.
  struct Outgoing {
    std::shared_ptr<IMMessage> message;
    MessageCompletion completion;
    unsigned long long session = 0;
    bool ready = false;
    // Why it fails without going, though it may be sent again ("" when it goes): a picture's file
    // the device would not read, a picture that could not be made now, or kept on the device nor
    // in memory. It stays as it was.
    std::string failure;
  };
  std::deque<Outgoing> outgoing_;
  bool sendOnItsWay_ = false;
  // The bytes of the pictures held in memory until they are on the device: those still to be
  // written, and those the disk would not take until they come back made.
  std::size_t picturesInMemory_ = 0;
  // The messages whose pictures the worker is to write as they came, in the order they were sent.
  std::vector<Writing> writing_;
  // By account and id: the kept form of the messages the disk did not take in this run.
  std::map<std::string, std::map<std::string, Value>> unkept_;
};

}  // namespace platform::outside
