// Test-control exports of the stand-in EOS library. Used by its tests and tools only;
// a client of the camera library never calls them.
#pragma once

#include "EdsSimTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Scenario: replace the simulated cameras (the SDK must not be initialised).
EdsError EDS_CALL EdsSimLoadScenarioText(const char* jsonText);
EdsError EDS_CALL EdsSimLoadScenarioFile(const char* path);
// Back to the start: default scenario, no journal, no faults, no handles, not initialised.
EdsError EDS_CALL EdsSimReset(void);
// Reason of the last control call that failed.
EdsError EDS_CALL EdsSimGetLastError(char* buffer, uint32_t size);
// The call journal, one line per call: "Name(args) -> 0xXXXXXXXX\n".
EdsError EDS_CALL EdsSimGetJournal(char* buffer, uint32_t size, uint32_t* outNeeded);
EdsError EDS_CALL EdsSimClearJournal(void);
// Handles held by the client, of one kind ("camera", "stream", ...) or of all (null or "").
EdsError EDS_CALL EdsSimGetLiveObjectCount(const char* kind, uint32_t* outCount);
// Make matching calls of an export fail: calls fromCall .. fromCall + count - 1 (count 0:
// no end) among those whose main argument equals match (-1: any).
EdsError EDS_CALL EdsSimSetFault(const char* exportName, int64_t match, uint32_t result,
                                 uint32_t fromCall, uint32_t count);
EdsError EDS_CALL EdsSimClearFaults(void);
// Hold a call: the nthCall-th call (from now) of an export whose main argument equals match
// (-1: any) waits before doing anything, with the library unlocked, until EdsSimReleaseHeld or
// maxHoldMs pass. EdsSimWaitHeld waits until a call is held (0xF4 on time-out);
// EdsSimReleaseHeld lets it go on (0xF1 when none is held).
EdsError EDS_CALL EdsSimHoldCall(const char* exportName, int64_t match, uint32_t nthCall,
                                 uint32_t maxHoldMs);
EdsError EDS_CALL EdsSimWaitHeld(uint32_t timeoutMs);
EdsError EDS_CALL EdsSimReleaseHeld(void);
// Wait until no picture is pending and every queued event was handled.
EdsError EDS_CALL EdsSimWaitIdle(uint32_t timeoutMs);
EdsError EDS_CALL EdsSimFireStateEvent(int32_t cameraIndex, uint32_t event);
EdsError EDS_CALL EdsSimFirePropertyEvent(int32_t cameraIndex, uint32_t event);
EdsError EDS_CALL EdsSimDisconnectCamera(int32_t cameraIndex);
EdsError EDS_CALL EdsSimConnectCamera(int32_t cameraIndex);
EdsError EDS_CALL EdsSimAddCardFile(int32_t cameraIndex, const char* name, uint32_t size);
EdsError EDS_CALL EdsSimGetCameraProperty(int32_t cameraIndex, uint32_t propertyId, uint32_t size,
                                          void* outData);
EdsError EDS_CALL EdsSimGetStats(const char* counterName, uint64_t* outValue);

#ifdef __cplusplus
}  // extern "C"
#endif
