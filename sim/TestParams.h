#pragma once

// Small builders and readers of parameter sets that many tests share.

#include "FakeDevice.h"
#include "RpcParams.h"

#include <QStringList>

#include <string>
#include <vector>

RpcParams makeParams(int verb, const FakeDevice::Values& values,
                     const std::vector<std::string>& gets = {},
                     const std::vector<std::string>& lists = {});

// An "EVENT" notification with the given values.
RpcParams eventOf(const FakeDevice::Values& values);

// The "audio_changeset" notification the device sends after audio settings
// changed, carrying the changed values.
RpcParams changeSet(const FakeDevice::Values& values);

// "key=value" items, as the data tables write them.
FakeDevice::Values valuesOf(const QStringList& items);

// The payload text of a request the fake device logged, for exact comparisons.
std::string payloadOf(const FakeDevice::Request& request);
