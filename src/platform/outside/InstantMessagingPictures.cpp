#include "platform/outside/InstantMessaging.h"
#include "platform/outside/InstantMessagingInternal.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/BackgroundWork.h"
#include "platform/core/Home.h"
#include "platform/core/RunLoop.h"
#include "platform/core/URL.h"
#include "platform/http/HttpClient.h"
#include "platform/http/PictureTransfers.h"
#include "platform/render/PictureDecoder.h"
#include "platform/render/PictureReduction.h"

namespace platform::outside {

using namespace messaging;

namespace messaging {

std::string fileNameOf(const std::string& text) {
  std::string name;
  for (char c : text) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    name.push_back(ok ? c : '_');
  }
  return name.substr(0, 96);
}

std::filesystem::path picturesFolder() { return Home::caches() / "IMFiles"; }

// Where the device keeps the picture at a service address: the last part of its path.
std::filesystem::path localFileFor(const std::string& remotePath, bool thumbnail) {
  std::string path = remotePath;
  if (auto url = URL::URLWithString(remotePath)) path = url->path();
  auto slash = path.find_last_of('/');
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  if (thumbnail && last == "thumbnail") {
    // ".../files/ID/thumbnail"
    std::string before = path.substr(0, slash);
    auto previous = before.find_last_of('/');
    last = (previous == std::string::npos ? before : before.substr(previous + 1)) + "-thumbnail";
  }
  return picturesFolder() / fileNameOf(last);
}

void sizePicture(IMMessageBody& body, double width, double height) {
  body.image.width = width;
  body.image.height = height;
  double scale = 1.0;
  const double side = LocalInstantMessaging::kThumbnailSide;
  if (width > side || height > side) scale = std::min(side / std::max(width, 1.0), side / std::max(height, 1.0));
  body.thumbnail.width = std::round(width * scale);
  body.thumbnail.height = std::round(height * scale);
}

}  // namespace messaging

// ---- pictures on their way

void LocalInstantMessaging::Originals::write() {
  std::lock_guard lock(mutex);
  if (done) return;
  for (auto& picture : pictures) picture.written = picture.written || writeFileAtomically(picture.file, *picture.bytes);
  done = true;
}

LocalInstantMessaging::Making LocalInstantMessaging::makePictures(const std::shared_ptr<IMMessage>& message) {
  constexpr std::size_t kMaxBytes = ui::PictureDecoder::kSending.maxBytes;
  Making making;
  // The pictures as they came, and the kept ones that the service never took, made again from
  // where the device holds them.
  std::vector<std::shared_ptr<IMMessageBody>> bodies;
  for (const auto& body : message->messageBodies) {
    if (!body || body->type != IMMessageBodyType::Image) continue;
    const bool kept = !body->pendingBytes_ && body->image.remotePath.empty() && !body->image.localPath.empty();
    if (!body->pendingBytes_ && !kept) continue;
    // One over what a picture to send may take is refused as it is: neither written nor made.
    if (body->pendingBytes().size() > kMaxBytes) {
      message->refusal = "the picture cannot be sent: " + ui::PictureDecoder::tooManyBytes(body->pendingBytes().size());
      body->pendingBytes_.reset();
      return making;
    }
    bodies.push_back(body);
  }
  if (bodies.empty()) return making;
  // What is not on the device waits in memory until it is, no more in all than one picture may
  // take: past that the send fails, and the message stays as it was, to be sent again.
  std::size_t inMemory = 0;
  for (const auto& body : bodies)
    if (body->image.localPath.empty()) inMemory += body->pendingBytes().size();
  if (inMemory > kMaxBytes - picturesInMemory_) {
    making.failure = "the picture cannot be kept on the device";
    return making;
  }
  picturesInMemory_ += inMemory;
  making.onDevice = inMemory == 0;
  making.started = true;
  // Its row shows at once, as high as the picture that goes will show: upright, in proportion.
  for (const auto& body : bodies) {
    if (!body->pendingBytes_) continue;
    const std::string& bytes = *body->pendingBytes_;
    if (const auto header = ui::PictureDecoder::readHeader(bytes, ui::PictureDecoder::kSending); header.error.empty()) {
      const bool turned = ui::PictureReduction::orientationOf(bytes) >= 5;
      sizePicture(*body, turned ? header.height : header.width, turned ? header.width : header.height);
    }
  }
  if (making.onDevice) {
    reducePictures(message, bodies);
    return making;
  }
  // The picture as it came is the message's until the one made takes its place: its row shows
  // nothing of it meanwhile (the thumbnail's file is the made one). The worker has its bytes alone
  // until they are written.
  Writing writing{message, bodies, {}, std::make_shared<Originals>()};
  for (const auto& body : bodies) {
    if (!body->image.localPath.empty()) continue;
    const auto file = picturesFolder() / fileNameOf(message->messageId + "-" + body->displayName);
    makeRoomForPicture(file, body->pendingBytes().size());
    writing.writes.push_back(body);
    writing.originals->pictures.push_back({file, std::move(body->pendingBytes_)});
  }
  writing_.push_back(writing);
  std::weak_ptr<LocalInstantMessaging> weak = weak_from_this();
  BackgroundWork::run<bool>([originals = writing.originals] { return originals->write(), true; },
                            [weak, writing](std::optional<bool>) {
                              if (auto self = weak.lock()) self->originalsWritten(writing);
                            });
  return making;
}

void LocalInstantMessaging::originalsWritten(const Writing& writing) {
  std::erase_if(writing_, [&](const Writing& other) { return other.originals == writing.originals; });
  bool onDevice = true;
  {
    // Work that failed (out of memory, say) wrote what it wrote: the rest waits in memory.
    std::lock_guard lock(writing.originals->mutex);
    writing.originals->done = true;
    for (std::size_t i = 0; i < writing.writes.size(); ++i) {
      auto& picture = writing.originals->pictures[i];
      IMMessageBody& body = *writing.writes[i];
      if (picture.written) {
        wrotePicture(picture.file, picture.bytes->size());
        body.image.localPath = picture.file.string();
        // Let go of its memory: a photo of tens of megabytes waits its turn as its file.
        picturesInMemory_ -= picture.bytes->size();
      } else {
        body.pendingBytes_ = picture.bytes;
        onDevice = false;
      }
      picture.bytes.reset();
    }
  }
  // Kept on the device (with its pictures as they came) until the service has it.
  if (onDevice) keep(*writing.message);
  reducePictures(writing.message, writing.bodies);
}

void LocalInstantMessaging::reducePictures(const std::shared_ptr<IMMessage>& message,
                                           const std::vector<std::shared_ptr<IMMessageBody>>& bodies) {
  // What the worker makes a picture from: the file on the device where there is one (a photo of
  // tens of megabytes waits its turn as a path, not in memory), else the bytes.
  struct Source {
    std::filesystem::path file;
    std::shared_ptr<const std::string> bytes;
  };
  struct Made {
    ui::PictureReduction::Reduced reduced;
    bool unread = false;  // the device would not give the file back: nothing is known of it
  };
  constexpr std::size_t kMaxBytes = ui::PictureDecoder::kSending.maxBytes;
  // Shared with what runs when the work is done: the bytes of one that failed go back to their body.
  auto sources = std::make_shared<std::vector<Source>>();
  std::size_t inMemory = 0;
  for (const auto& body : bodies) {
    // The worker has the picture alone until it comes back made.
    Source source;
    if (body->image.localPath.empty()) {
      source.bytes = std::move(body->pendingBytes_);
      inMemory += source.bytes ? source.bytes->size() : 0;
    } else {
      source.file = body->image.localPath;
      body->pendingBytes_.reset();
    }
    sources->push_back(std::move(source));
  }
  std::weak_ptr<LocalInstantMessaging> weak = weak_from_this();
  BackgroundWork::run<std::vector<Made>>(
      [sources] {
        std::vector<Made> made;
        for (const auto& source : *sources) {
          std::string read;
          if (!source.file.empty()) {
            // The file is read only within what a picture to send may take.
            std::error_code ec;
            const auto size = std::filesystem::file_size(source.file, ec);
            if (!ec && size > kMaxBytes) {
              Made refused;
              refused.reduced.error = ui::PictureDecoder::tooManyBytes(size);
              made.push_back(std::move(refused));
              continue;
            }
            // A read cut short is a read refused, not a smaller picture.
            if (ec || !readFile(source.file, read) || read.size() != size) {
              made.push_back(Made{{}, true});
              continue;
            }
          }
          made.push_back(Made{ui::PictureReduction::reduce(source.file.empty() ? *source.bytes : read, kPictureSide,
                                                           kMaxPictureBytes)});
        }
        return made;
      },
      [weak, message, bodies, sources, inMemory](std::optional<std::vector<Made>> made) {
        auto self = weak.lock();
        if (!self) return;
        self->picturesInMemory_ -= inMemory;
        // Work that failed (out of memory, say) knows nothing of the pictures: as with one the
        // device would not read, the send fails and the message stays as it was, to be sent again.
        std::string failure;
        if (!made) failure = "the picture cannot be made on the device now";
        for (std::size_t i = 0; i < bodies.size(); ++i) {
          IMMessageBody& body = *bodies[i];
          if (!made) {
            if ((*sources)[i].bytes) body.pendingBytes_ = std::move((*sources)[i].bytes);
            continue;
          }
          Made& picture = (*made)[i];  // one for each source
          if (picture.unread) {
            if (failure.empty()) failure = "the picture cannot be read on the device";
            continue;
          }
          if (picture.reduced.bytes.empty()) {
            if (message->refusal.empty()) message->refusal = "the picture cannot be sent: " + picture.reduced.error;
            continue;
          }
          // What goes is the reduced picture, one pixel to the point, as the device shows it.
          body.pendingBytes_ = std::make_shared<const std::string>(std::move(picture.reduced.bytes));
          sizePicture(body, picture.reduced.width, picture.reduced.height);
          // The made picture takes the place of the one as it came (a kept one's too).
          const std::filesystem::path file =
              body.image.localPath.empty() ? picturesFolder() / fileNameOf(message->messageId + "-" + body.displayName)
                                           : std::filesystem::path(body.image.localPath);
          if (writePicture(file, *body.pendingBytes_)) body.image.localPath = body.thumbnail.localPath = file.string();
        }
        // Kept on the device (as the picture's file) until the service has it; one the device
        // would not read back stays as it was kept, to be sent again once it does.
        if (message->refusal.empty() && failure.empty()) self->keep(*message);
        for (auto& outgoing : self->outgoing_) {
          if (outgoing.message != message || outgoing.ready) continue;
          outgoing.ready = true;
          if (message->refusal.empty()) outgoing.failure = failure;
          break;
        }
        self->sendNext();
      });
}

void LocalInstantMessaging::finishWritingOriginals() {
  for (const auto& writing : std::exchange(writing_, {})) {
    writing.originals->write();
    bool onDevice = true;
    {
      std::lock_guard lock(writing.originals->mutex);
      for (std::size_t i = 0; i < writing.writes.size(); ++i) {
        if (writing.originals->pictures[i].written) {
          writing.writes[i]->image.localPath = writing.originals->pictures[i].file.string();
        } else {
          onDevice = false;
        }
      }
    }
    if (onDevice && writing.message->refusal.empty()) keep(*writing.message);
  }
}

// ---- pictures

void LocalInstantMessaging::asyncFetchMessageThumbnail(const std::shared_ptr<IMMessage>& message,
                                                       MessageCompletion completion) {
  fetchPicture(message, true, std::move(completion));
}

void LocalInstantMessaging::asyncFetchMessage(const std::shared_ptr<IMMessage>& message, MessageCompletion completion) {
  fetchPicture(message, false, std::move(completion));
}

void LocalInstantMessaging::fetchPicture(const std::shared_ptr<IMMessage>& message, bool thumbnail,
                                         MessageCompletion completion) {
  std::shared_ptr<IMMessageBody> body =
      message && !message->messageBodies.empty() ? message->messageBodies.front() : nullptr;
  const std::string remote =
      body && body->type == IMMessageBodyType::Image ? (thumbnail ? body->thumbnail : body->image).remotePath : "";
  if (remote.empty() || !isLoggedIn()) {
    RunLoop::main().post([message, completion] {
      if (completion) completion(message, std::string("no picture to fetch"));
    });
    return;
  }
  http::HttpRequest request;
  request.method = http::HttpRequest::Method::Get;
  request.url = remote;
  request.headers = {{"Accept", "application/octet-stream"}};
  // A message may name a picture anywhere, and its row fetches it unasked: the session token
  // goes only to the service's own origin (scheme, host and port), never to another host.
  const auto service = URL::URLWithString(serviceAddress());
  const auto picture = URL::URLWithString(remote);
  if (service && picture && !service->origin().empty() && picture->origin() == service->origin()) {
    request.headers.emplace_back("Authorization", "Bearer " + token_);
    // Nor does it follow the picture elsewhere: a redirect fails the fetch.
    request.followRedirects = false;
  }
  request.timeout = kRequestTimeout;
  // A server sends any size, and a conversation's rows each fetch their picture: the download
  // stops where a picture may end, and waits its turn among the app's pictures.
  request.maxBodySize = http::PictureTransfers::kMaxBytes;
  http::PictureTransfers::wait([request = std::move(request), message, body, thumbnail, remote,
                                completion](const std::shared_ptr<http::PictureTransfers::Turn>& turn) mutable {
    http::HttpClient::shared()->send(std::move(request), [message, body, thumbnail, remote, completion,
                                                          turn](const http::HttpResponse& response) {
      std::optional<std::string> error;
      const auto file = localFileFor(remote, thumbnail);
      if (!response.isSuccessStatus()) {
        error = MessagingAnswers::error(response.statusCode, Value());
      } else if (!writePicture(file, response.body)) {
        error = std::string("the picture cannot be kept on the device");
      } else {
        (thumbnail ? body->thumbnail : body->image).localPath = file.string();
      }
      turn->release();
      if (completion) completion(message, error);
    });
  });
}

}  // namespace platform::outside
