// The notification queue: the SDK's handlers (on the stand-in's own event
// thread) queue records, and each tick of the 25 ms timer delivers one of them
// on the main thread, in order. Ticks are driven by hand through the timer's
// handler, except where the test is about the real timer.
#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "ExceptionFixture.h"
#include "SessionFixture.h"
#include "platform/DiagnosticLog.h"

namespace vx {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in vx beside the
// type. A failed comparison then shows both members as numbers instead of a dump of bytes.
inline void PrintTo(const EventCallbackType& e, std::ostream* os) {
  *os << "{" << int(e.Severity) << ", " << int(e.Event) << "}";
}
}  // namespace vx

namespace camtest {
namespace {

using vx::EventCallbackType;
using vx::NotifyKind;

// Fixture for a connected component whose deliveries are recorded. The lists need no lock, because
// the callbacks that fill them run inside a delivery on the main thread. No callback is assigned
// by default: whether one is assigned decides what gets queued, so each test picks its own.
class CamRemoteQueue : public ComponentTest {
 protected:
  std::vector<EventCallbackType> events;
  std::vector<vx::RemoteEventCallbackType> remoteEvents;
  // Filled in step with remoteEvents, so the same index in both describes one delivery, as long as
  // a test that reads this list clears both together.
  std::vector<vx::AdditionNotifyRemoteEventType> remoteData;

  void recordEvents() {
    cam->SetOnEvent([this](const EventCallbackType& e) { events.push_back(e); });
  }
  // Assigning this event also changes what happens to an offered picture: with it the picture is
  // kept for download, without it the picture is released at once.
  void recordRemoteEvents() {
    cam->SetOnRemoteEvent(
        [this](vx::RemoteEventCallbackType e, vx::AdditionNotifyRemoteEventType& data) {
          remoteEvents.push_back(e);
          // The callback gets the data by reference, so a copy is stored to be compared after the
          // call has returned.
          remoteData.push_back(data);
        });
  }
  // ASSERT_EQ leaves only this helper, not the calling test: a refused firing marks the test as
  // failed, but its next lines still run.
  void fireState(quint32 event) { ASSERT_EQ(s.EdsSimFireStateEvent(0, event), 0u); }
  void fireProperty(quint32 event) { ASSERT_EQ(s.EdsSimFirePropertyEvent(0, event), 0u); }
};

// The records expected for the state events fired below: 0x301 gives kShutdown, 0x305 gives
// kCaptureError and 0x306 gives kInternalError. All three share one severity, so the Event member
// is what shows the order of delivery.
const EventCallbackType kShutdown{vx::EventSeverityClosing, vx::EventRemoteShutdownReasonNotKnown};
const EventCallbackType kCaptureError{vx::EventSeverityClosing, vx::EventRemoteCaptureError};
const EventCallbackType kInternalError{vx::EventSeverityClosing, vx::EventUnrecoverableError};

TEST_F(CamRemoteQueue, ThreeNotificationsOfOneTickArriveOnThreeTicksInOrder) {
  connectCamera();
  recordEvents();
  fireState(0x301);
  fireState(0x305);
  fireState(0x306);
  // The main thread only waits here: whatever is queued now was queued by the
  // handlers on the stand-in's event thread.
  waitForHandlers();
  // NotifyQueueInfo gives just the kinds, which are the same for all three here. The order is
  // proved by the deliveries that follow.
  EXPECT_EQ(cam->NotifyQueueInfo(),
            (std::vector<NotifyKind>{NotifyKind::CameraEvent, NotifyKind::CameraEvent,
                                     NotifyKind::CameraEvent}));
  EXPECT_TRUE(events.empty());

  // Each call takes one record from the front: the queue goes from 3 to 2, 1 and 0, while events
  // grows by one each time.
  cam->ProcessNotifyQueue();
  EXPECT_EQ(events, std::vector<EventCallbackType>{kShutdown});
  EXPECT_EQ(queued().size(), 2u);
  cam->ProcessNotifyQueue();
  EXPECT_EQ(events, (std::vector<EventCallbackType>{kShutdown, kCaptureError}));
  cam->ProcessNotifyQueue();
  cam->ProcessNotifyQueue();  // an empty queue delivers nothing
  EXPECT_EQ(events, (std::vector<EventCallbackType>{kShutdown, kCaptureError, kInternalError}));
  EXPECT_TRUE(queued().empty());
}

// The check for an owner event is made when the SDK event arrives, not when it is delivered. What
// was fired before recordEvents is therefore lost and does not turn up once a callback is
// assigned.
TEST_F(CamRemoteQueue, StateEventsNeedAnOwnerEvent) {
  connectCamera();
  fireState(0x301);
  fireState(0x306);
  waitForHandlers();
  EXPECT_TRUE(queued().empty());
  recordEvents();
  fireState(0x302);  // not one the component knows
  // A callback is assigned by now, so the empty queue can only come from the event codes
  // themselves.
  fireState(0x304);
  waitForHandlers();
  EXPECT_TRUE(queued().empty());
}

TEST_F(CamRemoteQueue, ImminentShutdownExtendsTheTimerAtOnceAndQueuesNothing) {
  connectCamera();
  recordEvents();
  fireState(0x303);
  waitForHandlers();
  EXPECT_TRUE(queued().empty());
  // The extension is sent from within the SDK's handler, so it is in the journal as soon as the
  // handlers are done, without any tick.
  const auto commands = sdkCallsOf("EdsSendCommand");
  ASSERT_EQ(commands.size(), 1u) << sdktest::journal();
  // Just the tail of the journal line is compared, that is the last two arguments. The camera
  // reference before them is not fixed.
  EXPECT_THAT(commands[0], ::testing::HasSubstr("0x00000001, 0)"));

  // A refused extension stays inside the handler, and the log tells of it.
  std::mutex logLock;
  std::vector<std::string> logged;
  // The sink is called on the thread that runs the handler, hence the lock around the list.
  vx::setDiagnosticLogSink([&](const QString& line) {
    std::lock_guard lock(logLock);
    logged.push_back(line.toStdString());
  });
  ASSERT_EQ(s.EdsSimSetFault("EdsSendCommand", 1, 0x81, 1, 0), 0u);
  fireState(0x303);
  waitForHandlers();
  // The sink holds references to the local list and mutex, so it has to be removed before they go
  // out of scope. With the handlers finished and the sink gone, the list can be read below without
  // the lock.
  vx::setDiagnosticLogSink({});
  // The journal was not cleared in between: one call from the first event and one from the refused
  // attempt make 2, so a refusal is not retried.
  EXPECT_EQ(sdkCallsOf("EdsSendCommand").size(), 2u);
  EXPECT_TRUE(queued().empty());
  EXPECT_EQ(logged, std::vector<std::string>{
                        "ExtendShutdownTimer: EdsSendCommand errorcode 0x00000081, Device busy"});

  // Without a connected camera nothing is sent.
  s.EdsSimClearJournal();
  // The journal is cleared before the disconnect, so a command sent by Disconnect itself would
  // fail the check below as well.
  cam->Disconnect();
  fireState(0x303);
  waitForHandlers();
  EXPECT_TRUE(sdkCallsOf("EdsSendCommand").empty());
}

// Property events are gated by the live view timer and not just by the owner event, so the same
// 0x101 is dropped before the start, queued while the timer runs and dropped again after the stop.
TEST_F(CamRemoteQueue, PropertyEventsOnlyWhileTheLiveViewTimerRuns) {
  connectCamera();
  recordEvents();
  fireProperty(0x101);
  waitForHandlers();
  EXPECT_TRUE(queued().empty());

  startRemote();
  cam->SetEOSViewfinderRefreshInterval(100);
  cam->RemoteStartViewfinder(false);
  ASSERT_TRUE(cam->ViewfinderTimerActive());
  waitForHandlers();
  while (!queued().empty()) cam->ProcessNotifyQueue();  // the start's own property changes
  // Draining the queue has put the start's own changes into the record, and they must not count
  // towards the exact comparison below.
  events.clear();
  fireProperty(0x101);
  fireProperty(0x102);
  fireProperty(0x103);  // ignored
  waitForHandlers();
  // Two ticks for the two known events. The queue being empty afterwards shows that 0x103 was
  // never queued, rather than queued and left waiting.
  cam->ProcessNotifyQueue();
  cam->ProcessNotifyQueue();
  EXPECT_EQ(events, (std::vector<EventCallbackType>{
                        {vx::EventSeverityInfo, vx::EventRemoteParameterChanged},
                        {vx::EventSeverityInfo, vx::EventRemoteNewSupportedParameters}}));
  EXPECT_TRUE(queued().empty());

  cam->RemoteStopViewfinder();
  fireProperty(0x101);
  waitForHandlers();
  EXPECT_TRUE(queued().empty());
}

// The letter that counts is in the extension: MVI_0003.mov has an upper-case M in its base name
// and is still taken for a picture. README has no extension at all and TRAIL. an empty one, and
// both have to pass as pictures too.
TEST_F(CamRemoteQueue, CardFilesAreMoviesOnlyWithAnUpperCaseM) {
  connectCamera();
  recordRemoteEvents();
  struct Case {
    const char* name;
    bool movie;
  };
  const Case cases[] = {
      {"MVI_0001.MOV", true},  {"MVI_0002.MP4", true}, {"IMG_0200.JPG", false},
      {"MVI_0003.mov", false}, {"README", false},      {"TRAIL.", false},
  };
  // Running totals, because nothing is downloaded here and the component's counters only grow.
  // After the six cases they stand at 2 movies and 4 pictures.
  int movies = 0, pictures = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(s.EdsSimAddCardFile(0, c.name, 1000), 0u);
    waitForHandlers();
    ASSERT_EQ(queued().size(), 1u);
    cam->ProcessNotifyQueue();
    ASSERT_EQ(remoteEvents.size(), 1u);
    EXPECT_EQ(remoteEvents[0], c.movie ? vx::RemoteEventCallbackReleaseMovieReady
                                       : vx::RemoteEventCallbackReleaseImageFromCFCardReady);
    // A card file comes with no further data, unlike a picture just taken, whose record is marked
    // as valid and typed.
    EXPECT_EQ(remoteData[0].EventValid, vx::NoNotifyRemoteEventValid);
    EXPECT_EQ(remoteData[0].TypeOfPicture, vx::TypeOfPictureNo);
    EXPECT_EQ(remoteData[0].NumOfEvents, 0);
    (c.movie ? movies : pictures) += 1;
    // The counters still include a file whose notification has been delivered, since delivery is
    // not a download.
    EXPECT_EQ(cam->EDSDK().MoviesToDownload(), movies);
    EXPECT_EQ(cam->EDSDK().CFPicturesToDownload(), pictures);
    remoteEvents.clear();
    remoteData.clear();
  }
}

TEST_F(CamRemoteQueue, UnreadableItemInformationCountsAsNoMovie) {
  connectCamera();
  recordRemoteEvents();
  // The fault has to be in place before the file is added, because the handler asks for the item
  // information as soon as the file arrives. The name alone would make this file a movie.
  ASSERT_EQ(s.EdsSimSetFault("EdsGetDirectoryItemInfo", -1, 0x81, 1, 1), 0u);
  ASSERT_EQ(s.EdsSimAddCardFile(0, "MVI_0009.MOV", 1000), 0u);
  waitForHandlers();
  cam->ProcessNotifyQueue();
  EXPECT_EQ(remoteEvents, std::vector<vx::RemoteEventCallbackType>{
                              vx::RemoteEventCallbackReleaseImageFromCFCardReady});
  EXPECT_EQ(cam->EDSDK().MoviesToDownload(), 0);
}

TEST_F(CamRemoteQueue, OfferedPictureIsQueuedForDownload) {
  connectCamera();
  recordRemoteEvents();
  startRemote();
  cam->RemoteTakePicture();
  waitForHandlers();
  // Checked before the tick: the picture counts as waiting from the moment the handler ran, not
  // from its delivery to the owner.
  EXPECT_EQ(cam->EDSDK().PicturesToDownload(), 1);
  cam->ProcessNotifyQueue();
  ASSERT_EQ(remoteEvents,
            std::vector<vx::RemoteEventCallbackType>{vx::RemoteEventCallbackReleaseImageReady});
  EXPECT_EQ(remoteData[0].EventValid, vx::NotifyRemoteEventValid2);
  EXPECT_EQ(remoteData[0].TypeOfPicture, vx::TypeOfPicturePicture);
  EXPECT_EQ(remoteData[0].NumOfEvents, 0);
}

// The picture's own queued call (posted events only: no timer tick runs in
// sendPostedEvents) hands it over after what was queued before it; what came
// after it waits for the ticks, whether or not a tick got to the picture first.
TEST_F(CamRemoteQueue, APictureIsHandedOverAtOnceInItsOrder) {
  connectCamera();
  recordEvents();
  recordRemoteEvents();
  startRemote();
  // The queue holds a camera event, the picture and another camera event. With 0 ticks the posted
  // call delivers the first two, with 1 tick only the picture is left for it, and with 2 ticks it
  // finds the picture gone and must leave the last record alone.
  for (int ticksFirst : {0, 1, 2}) {
    SCOPED_TRACE(ticksFirst);
    fireState(0x305);
    cam->RemoteTakePicture();
    // The picture is offered on the SDK's thread. Without this wait 0x306 could get into the queue
    // ahead of it, and the order asserted below would not be certain.
    waitForHandlers();
    fireState(0x306);
    waitForHandlers();
    ASSERT_EQ(cam->NotifyQueueInfo(),
              (std::vector<NotifyKind>{NotifyKind::CameraEvent, NotifyKind::RemoteEvent,
                                       NotifyKind::CameraEvent}));
    for (int tick = 0; tick < ticksFirst; ++tick) cam->ProcessNotifyQueue();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(events, std::vector<EventCallbackType>{kCaptureError});
    EXPECT_EQ(remoteEvents,
              std::vector<vx::RemoteEventCallbackType>{vx::RemoteEventCallbackReleaseImageReady});
    EXPECT_EQ(cam->NotifyQueueInfo(), std::vector<NotifyKind>{NotifyKind::CameraEvent});
    // This tick also empties the queue, so the next round starts from the same state.
    cam->ProcessNotifyQueue();
    EXPECT_EQ(events, (std::vector<EventCallbackType>{kCaptureError, kInternalError}));
    events.clear();
    remoteEvents.clear();
  }
}

// Counterpart to the test above: a camera event alone posts no call of its own, so handling the
// posted events leaves it in the queue.
TEST_F(CamRemoteQueue, WithoutAPictureOnlyTheTicksDeliver) {
  connectCamera();
  recordEvents();
  fireState(0x305);
  waitForHandlers();
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(queued().size(), 1u);
}

TEST_F(CamRemoteQueue, WithoutRemoteEventTheOfferedPictureIsReleasedAtOnce) {
  connectCamera();
  startRemote();
  cam->RemoteTakePicture();
  waitForHandlers();
  EXPECT_TRUE(queued().empty());
  // The item's reference was given back by the handler, so there is nothing left for a later
  // download, and the request below is refused with an error.
  EXPECT_EQ(sdktest::live("item"), 0u);
  EXPECT_EQ(raised([&] {
              cam->RemoteGetPicture(QDir::temp().filePath(QStringLiteral("never.jpg")),
                                    vx::PictureTypeFull);
            }),
            camFailure("There are no pictures to download"));
}

TEST_F(CamRemoteQueue, DownloadProgressGoesToTheTakePictureEvent) {
  connectCamera();
  recordRemoteEvents();
  std::vector<int> percents;
  cam->SetOnRemoteTakePictureEvent([&](int p) { percents.push_back(p); });
  startRemote();
  cam->RemoteTakePicture();
  waitForHandlers();
  // Takes the offer of the picture out of the queue, so that only progress records are in it after
  // the download.
  cam->ProcessNotifyQueue();
  QTemporaryDir dir;
  cam->RemoteGetPicture(dir.filePath(QStringLiteral("p.jpg")), vx::PictureTypeFull);
  const auto kinds = cam->NotifyQueueInfo();
  ASSERT_FALSE(kinds.empty());
  for (NotifyKind k : kinds) EXPECT_EQ(k, NotifyKind::TakePictureProgress);
  // The number of ticks is fixed beforehand from the count of queued records, one tick for each.
  for (size_t n = kinds.size(); n > 0; --n) cam->ProcessNotifyQueue();
  ASSERT_FALSE(percents.empty());
  // is_sorted accepts repeated values: progress may stand still but must not go back.
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(percents.back(), 100);
}

TEST_F(CamRemoteQueue, CardDownloadProgressGoesToBothCardEvents) {
  connectCamera();
  recordRemoteEvents();
  startRemote();
  QTemporaryDir dir;
  // Both card events assigned: one notification of each per step, in pairs.
  std::vector<int> pictures, movies;
  cam->SetOnGetPictureEvent([&](int p) { pictures.push_back(p); });
  cam->SetOnRemoteGetMovieEvent([&](int p) { movies.push_back(p); });
  ASSERT_EQ(s.EdsSimAddCardFile(0, "IMG_0400.JPG", 1000), 0u);
  waitForHandlers();
  cam->ProcessNotifyQueue();
  cam->RemoteGetCFPicture(dir.filePath(QStringLiteral("a.jpg")), false);
  const auto kinds = cam->NotifyQueueInfo();
  ASSERT_GE(kinds.size(), 2u);
  ASSERT_EQ(kinds.size() % 2, 0u);
  // Each step queues the picture record first and the movie record directly after it, so even
  // positions hold one kind and odd positions the other.
  for (size_t i = 0; i < kinds.size(); i += 2) {
    EXPECT_EQ(kinds[i], NotifyKind::GetPictureProgress) << i;
    EXPECT_EQ(kinds[i + 1], NotifyKind::MovieProgress) << i;
  }
  while (!queued().empty()) cam->ProcessNotifyQueue();
  EXPECT_EQ(pictures, movies);
  EXPECT_EQ(pictures.back(), 100);

  // Only the picture event assigned: only its notifications.
  cam->SetOnRemoteGetMovieEvent({});
  // An empty function has just taken the movie event away. A new file is needed because the first
  // one has already been downloaded.
  ASSERT_EQ(s.EdsSimAddCardFile(0, "IMG_0401.JPG", 1000), 0u);
  waitForHandlers();
  cam->ProcessNotifyQueue();
  cam->RemoteGetCFPicture(dir.filePath(QStringLiteral("b.jpg")), false);
  ASSERT_FALSE(queued().empty());
  for (NotifyKind k : cam->NotifyQueueInfo()) EXPECT_EQ(k, NotifyKind::GetPictureProgress);
  while (!queued().empty()) cam->ProcessNotifyQueue();

  // Neither assigned: the download queues nothing.
  cam->SetOnGetPictureEvent({});
  ASSERT_EQ(s.EdsSimAddCardFile(0, "IMG_0402.JPG", 1000), 0u);
  waitForHandlers();
  cam->ProcessNotifyQueue();
  cam->RemoteGetCFPicture(dir.filePath(QStringLiteral("c.jpg")), false);
  EXPECT_TRUE(queued().empty());
  // One offer for each of the three files. The tick before each download delivered that offer, so
  // the queue checks after the downloads saw progress records alone.
  EXPECT_EQ(remoteEvents.size(), 3u);
}

TEST_F(CamRemoteQueue, ClosingTheEnumerationDropsUndeliveredNotifications) {
  connectCamera();
  recordEvents();
  fireState(0x305);
  waitForHandlers();
  ASSERT_EQ(queued().size(), 1u);
  cam->Disconnect();
  cam->CloseCameraEnumeration();
  // A tick while the enumeration is closed has to be harmless. Opening it again must not bring the
  // old record back either, which the checks after it cover.
  cam->ProcessNotifyQueue();
  cam->OpenCameraEnumeration();
  EXPECT_TRUE(queued().empty());
  cam->ProcessNotifyQueue();
  EXPECT_TRUE(events.empty());
}

TEST_F(CamRemoteQueue, ARaisingEventGoesToTheExceptionHandlerAndTheQueueGoesOn) {
  ExceptionRecorder recorder;
  connectCamera();
  int calls = 0;
  cam->SetOnEvent([&](const EventCallbackType& e) {
    ++calls;
    events.push_back(e);
    // Thrown after the event was recorded, so events shows that the delivery took place although
    // the callback failed.
    if (calls == 1) throw vx::ECamException(QStringLiteral("owner failed"));
  });
  fireState(0x301);
  fireState(0x305);
  waitForHandlers();
  // The exception is caught within the delivery and passed to the handler, so the caller of a tick
  // never sees it.
  EXPECT_NO_THROW(cam->ProcessNotifyQueue());
  EXPECT_EQ(recorder.messages(), std::vector<std::string>{"owner failed"});
  EXPECT_EQ(recorder.threads(), std::vector<QThread*>{QThread::currentThread()});
  EXPECT_EQ(queued().size(), 1u);  // the raising one is gone
  cam->ProcessNotifyQueue();
  EXPECT_EQ(events, (std::vector<EventCallbackType>{kShutdown, kCaptureError}));
}

// If nested ticks delivered, the first outer tick would hand over all three records: its own and
// one for each nested call. The two later outer ticks show that the block is lifted again once a
// delivery has ended.
TEST_F(CamRemoteQueue, ATickInsideADeliveryDeliversNothing) {
  connectCamera();
  cam->SetOnEvent([&](const EventCallbackType& e) {
    events.push_back(e);
    // What a nested message loop in the owner's event would do.
    cam->ProcessNotifyQueue();
    cam->ProcessNotifyQueue();
  });
  fireState(0x301);
  fireState(0x305);
  fireState(0x306);
  waitForHandlers();
  cam->ProcessNotifyQueue();
  EXPECT_EQ(events, std::vector<EventCallbackType>{kShutdown});
  EXPECT_EQ(queued().size(), 2u);
  cam->ProcessNotifyQueue();
  cam->ProcessNotifyQueue();
  EXPECT_EQ(events, (std::vector<EventCallbackType>{kShutdown, kCaptureError, kInternalError}));
}

// No tick is driven by hand here: the event loop runs the timer, and Qt does not support
// exceptions passing through its event loop. The second delivery shows that the timer goes on
// after the first one has thrown.
TEST_F(CamRemoteQueue, TheRealTimerDeliversAndKeepsExceptionsOutOfTheEventLoop) {
  ExceptionRecorder recorder;
  connectCamera();
  cam->SetOnEvent([&](const EventCallbackType& e) {
    events.push_back(e);
    throw vx::ECamException(QStringLiteral("owner failed"));
  });
  fireState(0x305);
  fireState(0x306);
  waitForHandlers();
  pumpUntil([&] { return events.size() >= 2; });
  EXPECT_EQ(events, (std::vector<EventCallbackType>{kCaptureError, kInternalError}));
  EXPECT_EQ(recorder.messages(), (std::vector<std::string>{"owner failed", "owner failed"}));
}

// Needs the real timer, because a tick driven by hand would not have the timer's own signal on the
// stack when the callback closes the enumeration.
TEST_F(CamRemoteQueue, AnEventMayEndTheEnumerationInsideTheTimersTick) {
  connectCamera();
  cam->SetOnEvent([&](const EventCallbackType& e) {
    events.push_back(e);
    cam->Disconnect();
    cam->CloseCameraEnumeration();  // frees the timer whose tick runs now
  });
  fireState(0x305);
  fireState(0x306);
  waitForHandlers();
  ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }));
  // Gives a timer that was still alive the time to deliver 0x306, which closing should have
  // dropped.
  pumpAWhile();
  EXPECT_EQ(events, std::vector<EventCallbackType>{kCaptureError});
  EXPECT_FALSE(cam->NotifyTimerActive());
}

TEST_F(CamRemoteQueue, HandlersOnTheSdkThreadWhileTheMainThreadDelivers) {
  connectCamera();
  recordEvents();
  constexpr int kEvents = 200;
  std::thread fire([&] {
    // Even numbers fire 0x305 and odd ones 0x306, so a lost, doubled or swapped record shows up in
    // the comparison by index at the end.
    for (int i = 0; i < kEvents; ++i) s.EdsSimFireStateEvent(0, i % 2 ? 0x306 : 0x305);
  });
  // Deliver while the handlers keep appending.
  const QDeadlineTimer bound(30000);
  // events is only touched by this thread, inside ProcessNotifyQueue, so reading its size needs no
  // lock. The deadline keeps a lost record from hanging the test.
  while (events.size() < static_cast<size_t>(kEvents) && !bound.hasExpired()) {
    cam->ProcessNotifyQueue();
    if (queued().empty()) QThread::yieldCurrentThread();
  }
  fire.join();
  // After the join no new event is fired, and after this wait no handler is still appending, so
  // the drain that follows is final.
  waitForHandlers();
  while (!queued().empty()) cam->ProcessNotifyQueue();
  ASSERT_EQ(events.size(), static_cast<size_t>(kEvents));
  for (int i = 0; i < kEvents; ++i) {
    EXPECT_EQ(events[i], i % 2 ? kInternalError : kCaptureError) << i;
  }
}

// The shutdown-timer extension reads the camera reference on the SDK's thread
// while the main thread reconnects and so sets it again. Under the thread
// sanitizer this shows any unsynchronised access; in every build the
// extensions stay inside the handler and the reconnects never wait for it.
TEST_F(CamRemoteQueue, ShutdownExtensionsWhileTheMainThreadReconnects) {
  connectCamera();
  recordEvents();
  recordRemoteEvents();
  // Flags between the two threads: the firing thread clears firing when it is done, and the main
  // thread sets extended once the journal shows a command.
  std::atomic<bool> firing{true};
  std::atomic<bool> extended{false};
  // At least 2000 events, and on a loaded machine more until one of them
  // met the camera connected (bounded).
  std::thread fire([&] {
    const QDeadlineTimer bound(20000);
    for (int i = 0; i < 2000 || (!extended && !bound.hasExpired()); ++i) {
      s.EdsSimFireStateEvent(0, 0x303);
      // Mixes in card files, so that the handler for offered items runs against the reconnects as
      // well.
      if (i % 50 == 0) s.EdsSimAddCardFile(0, "IMG_0400.JPG", 1000);
      std::this_thread::yield();
    }
    firing = false;
  });
  // At least 20 reconnects, and more for as long as events are still being fired, so the two
  // overlap to the end.
  for (int i = 0; i < 20 || firing; ++i) {
    cam->Disconnect();
    // Leaving the loop does not hide a failed reconnect: the check of CameraModel after the join
    // reports it.
    if (cam->Connect(vx::CamModEOS, 0).CameraModel != vx::CamModEOS) break;
    cam->GetBodyID();  // a while connected, so that extensions are sent too
    if (i % 10 == 0 && !extended) extended = !sdkCallsOf("EdsSendCommand").empty();
  }
  fire.join();
  EXPECT_EQ(cam->CameraInfo().CameraModel, vx::CamModEOS);
  waitForHandlers();
  EXPECT_FALSE(sdkCallsOf("EdsSendCommand").empty()) << "no extension ran while reconnecting";
  for (const std::string& call : sdkCallsOf("EdsSendCommand")) {
    EXPECT_THAT(call, ::testing::HasSubstr("0x00000001, 0)"));
  }
  // The 0x303 events queue nothing, so offers of card files are the only records that may be left.
  for (const auto& e : queued()) EXPECT_EQ(e.Kind, NotifyKind::RemoteEvent);
}

// Card files arrive on the SDK's thread while the main thread downloads the
// oldest one: each is downloaded once, in the order offered, and none is lost.
TEST_F(CamRemoteQueue, CardFilesOfferedWhileTheMainThreadDownloadsThem) {
  connectCamera();
  recordRemoteEvents();
  startRemote();
  QTemporaryDir dir;
  constexpr int kFiles = 40;
  std::thread offer([&] {
    for (int i = 0; i < kFiles; ++i) {
      const std::string name = "DOC_" + std::to_string(1000 + i) + ".TXT";
      // Sizes run from 1000 to 1039 and serve as the identity of each file.
      s.EdsSimAddCardFile(0, name.c_str(), 1000 + static_cast<uint32_t>(i));
      std::this_thread::yield();
    }
  });
  int downloaded = 0;
  const QDeadlineTimer bound(30000);
  while (downloaded < kFiles && !bound.hasExpired()) {
    // No tick is run in this loop: a file can be fetched as soon as the counter includes it,
    // before its notification reaches the owner.
    if (cam->EDSDK().CFPicturesToDownload() == 0) {
      QThread::yieldCurrentThread();
      continue;
    }
    // The target is named after the running number, so download 2 has to hold DOC_1002.TXT with
    // its 1002 bytes. A file that was skipped, repeated or out of order gives a wrong size.
    cam->RemoteGetCFPicture(dir.filePath(QString::number(downloaded)), false);
    ++downloaded;
  }
  offer.join();
  waitForHandlers();
  EXPECT_EQ(downloaded, kFiles);
  EXPECT_EQ(cam->EDSDK().CFPicturesToDownload(), 0);
  // The files are told apart by their sizes.
  for (int i = 0; i < kFiles; ++i) {
    EXPECT_EQ(QFileInfo(dir.filePath(QString::number(i))).size(), 1000 + i) << i;
  }
}

TEST_F(CamRemoteQueue, LateHandlersAfterDestructionFindAnEmptySlot) {
  connectCamera();
  recordEvents();
  recordRemoteEvents();
  // Events in flight while the component goes (it is destroyed without
  // disconnecting, so its handlers stay registered with the camera).
  for (int i = 0; i < 100; ++i) fireState(0x305);
  // Handlers may be running on the SDK's thread at this moment. They and the later ones must not
  // reach the freed component.
  cam.reset();
  for (int i = 0; i < 20; ++i) {
    fireState(0x301);
    fireProperty(0x101);
  }
  ASSERT_EQ(s.EdsSimAddCardFile(0, "IMG_0300.JPG", 1000), 0u);
  waitForHandlers();
  // A component created afterwards is not found by the old handlers.
  cam = std::make_unique<vx::TCamRemote>();
  // The new component has an owner event and an open enumeration but never connects, so a record
  // in its queue could only come from a handler registered for the old one.
  cam->SetOnEvent([&](const EventCallbackType& e) { events.push_back(e); });
  cam->OpenCameraEnumeration();
  fireState(0x301);
  waitForHandlers();
  EXPECT_TRUE(queued().empty());
  cam->CloseCameraEnumeration();
}

}  // namespace
}  // namespace camtest
