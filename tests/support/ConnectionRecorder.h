#pragma once

// ConnectionRecorder: what the device model said about its connections, in
// order, one line per signal: "<signal> <id> <status or state the connection
// had when the signal came>". A test that also watches statistics or relays
// connects those itself and logs them with add().
//
// Header only: it stands on the device model, which the fake device's library
// does not link; only tests that link the model include it.

#include "TComAudioConnection.h"
#include "TComDataConnection.h"
#include "TComDevice.h"

#include <QObject>

#include <string>
#include <vector>

struct ConnectionRecorder
{
    std::vector<std::string> log;
    QObject context; // the connections end with the recorder

    explicit ConnectionRecorder(TComDevice& device)
    {
        QObject::connect(&device, &TComDevice::connectionAdded, &context,
                         [this](TComBaseConnection* c) { add("added", c->id, c->state); });
        QObject::connect(&device, &TComDevice::connectionRemoved, &context,
                         [this](TComBaseConnection* c) { add("removed", c->id, c->state); });
        QObject::connect(&device, &TComDevice::audioCallStatusChanged, &context,
                         [this](TComAudioConnection* c) { add("status", c->id, c->callStatus); });
        QObject::connect(&device, &TComDevice::audioConnectionStateChanged, &context,
                         [this](TComAudioConnection* c) { add("state", c->id, c->state); });
        QObject::connect(&device, &TComDevice::dataConnectionStateChanged, &context,
                         [this](TComDataConnection* c) { add("data", c->id, c->state); });
    }

    void add(const char* what, int id, int value)
    {
        log.push_back(std::string(what) + " " + std::to_string(id) + " " + std::to_string(value));
    }
};
