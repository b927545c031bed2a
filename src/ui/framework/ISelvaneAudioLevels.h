#pragma once

// What a page with level meters implements so that the device window can feed
// it the device's audio levels without knowing the page. The window finds it
// by a cross-cast of its current page; a page without meters does not
// implement it and gets nothing.
class ISelvaneAudioLevels
{
public:
    // The window's level array: input meters 1..24 at 0..23, output meters
    // 1..7 at 24..30, each an attenuation (0 the loudest) as last reported.
    static constexpr int LevelCount = 31;
    static constexpr int FirstOutputLevel = 24;
    // A meter the device did not report.
    static constexpr int NoLevel = 99;

    // levels is valid only during the call (count is LevelCount). force is
    // true right after the page became current and after a connection drop
    // (all values NoLevel): meters then restart their peak hold.
    virtual void setAudioLevels(const int* levels, int count, bool force) = 0;

protected:
    // Never deleted through the interface: the widget that implements it
    // belongs to its Qt parent.
    ISelvaneAudioLevels() = default;
    ISelvaneAudioLevels(const ISelvaneAudioLevels&) = default;
    ISelvaneAudioLevels& operator=(const ISelvaneAudioLevels&) = default;
    ~ISelvaneAudioLevels() = default;
};
