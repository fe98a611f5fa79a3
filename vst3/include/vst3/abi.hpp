#pragma once

// The part of the VST3 module interface the stand-in kit presents: the COM-style base
// interface and the plug-in factory with its information records.

#include <array>
#include <cstdint>

#ifdef _WIN32
#define VST3_CALL __stdcall
#else
#define VST3_CALL
#endif

namespace vst3 {

using tresult = std::int32_t;
using TUID = char[16];
using FIDString = const char*;

// Result codes: Windows builds use the COM values.
#ifdef _WIN32
inline constexpr tresult kNoInterface = static_cast<tresult>(0x80004002u);
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kInvalidArgument = static_cast<tresult>(0x80070057u);
inline constexpr tresult kNotImplemented = static_cast<tresult>(0x80004001u);
#else
inline constexpr tresult kNoInterface = -1;
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kInvalidArgument = 2;
inline constexpr tresult kNotImplemented = 3;
#endif

using InterfaceId = std::array<char, 16>;

// An interface id written as four 32-bit words. Windows builds lay it out as a COM GUID (the
// first word, then the two halves of the second, little-endian); others in word order,
// big-endian.
constexpr InterfaceId interface_id(std::uint32_t l1, std::uint32_t l2, std::uint32_t l3,
                                   std::uint32_t l4) {
    const auto byte = [](std::uint32_t word, int shift) {
        return static_cast<char>((word >> shift) & 0xFF);
    };
#ifdef _WIN32
    return {byte(l1, 0),  byte(l1, 8),  byte(l1, 16), byte(l1, 24), byte(l2, 16), byte(l2, 24),
            byte(l2, 0),  byte(l2, 8),  byte(l3, 24), byte(l3, 16), byte(l3, 8),  byte(l3, 0),
            byte(l4, 24), byte(l4, 16), byte(l4, 8),  byte(l4, 0)};
#else
    return {byte(l1, 24), byte(l1, 16), byte(l1, 8),  byte(l1, 0),  byte(l2, 24), byte(l2, 16),
            byte(l2, 8),  byte(l2, 0),  byte(l3, 24), byte(l3, 16), byte(l3, 8),  byte(l3, 0),
            byte(l4, 24), byte(l4, 16), byte(l4, 8),  byte(l4, 0)};
#endif
}

// No virtual destructor: the table must hold exactly these entries, in this order.
class FUnknown {
public:
    virtual tresult VST3_CALL queryInterface(const TUID iid, void** object) = 0;
    virtual std::uint32_t VST3_CALL addRef() = 0;
    virtual std::uint32_t VST3_CALL release() = 0;

protected:
    ~FUnknown() = default;
};

inline constexpr InterfaceId funknown_iid =
    interface_id(0x00000000, 0x00000000, 0xC0000000, 0x00000046);

struct PFactoryInfo {
    enum : std::int32_t { kNoFlags = 0 };
    char vendor[64];
    char url[256];
    char email[128];
    std::int32_t flags;
};

struct PClassInfo {
    enum : std::int32_t { kManyInstances = 0x7FFFFFFF };
    TUID cid;
    std::int32_t cardinality;
    char category[32];
    char name[64];
};

// The class category of an audio processor component.
inline constexpr char audio_module_class[] = "Audio Module Class";

class IPluginFactory : public FUnknown {
public:
    virtual tresult VST3_CALL getFactoryInfo(PFactoryInfo* info) = 0;
    virtual std::int32_t VST3_CALL countClasses() = 0;
    virtual tresult VST3_CALL getClassInfo(std::int32_t index, PClassInfo* info) = 0;
    virtual tresult VST3_CALL createInstance(FIDString cid, FIDString iid, void** object) = 0;

protected:
    ~IPluginFactory() = default;
};

inline constexpr InterfaceId plugin_factory_iid =
    interface_id(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);

static_assert(sizeof(PFactoryInfo) == 452);
static_assert(sizeof(PClassInfo) == 116);

// The module's exported functions.
using GetPluginFactoryFunction = IPluginFactory*(VST3_CALL*)();
using ModuleFunction = bool (*)();

} // namespace vst3
