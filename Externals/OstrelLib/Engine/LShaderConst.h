// Shader property ids, each computed once per process from its name through the host's property table.
#pragma once

#include <cstdint>

#include "Host/ShaderProperty.h"

namespace OstrelLib::Engine {

// Turns shader property names into integer ids held in static constants, so code that sets shader
// values can pass a ready number instead of a string. The lookups run during static
// initialisation, so PropertyToID has to work before main starts. An ordinary global defined below
// this include is initialised after the ids and may read them.
class LShaderConst
{
public:
    LShaderConst() = delete;

    static inline bool UVStartAtTop = false;

    // A static inline member is one variable shared by all sources that include the header, so the
    // lookup is not repeated for each of them.
    static inline const int32_t Property_MainTex = Host::ShaderProperty::PropertyToID("_MainTex");
    static inline const int32_t Property_Alpha = Host::ShaderProperty::PropertyToID("_Alpha");
    static inline const int32_t Property_AlphaMod = Host::ShaderProperty::PropertyToID("_AlphaMod");
    static inline const int32_t Property_Color = Host::ShaderProperty::PropertyToID("_Color");
    static inline const int32_t Property_OverlayColor = Host::ShaderProperty::PropertyToID("_OverlayColor");
    // The leading underscore is part of the name handed to the host, and this name has none. A new
    // entry must copy the shader's own spelling exactly.
    static inline const int32_t Property_TimeRate = Host::ShaderProperty::PropertyToID("TimeRate");
    static inline const int32_t Property_Param = Host::ShaderProperty::PropertyToID("Param");
    static inline const int32_t Property_Param2 = Host::ShaderProperty::PropertyToID("Param2");
    static inline const int32_t Property_ColorTint = Host::ShaderProperty::PropertyToID("ColorTint");
    static inline const int32_t Property_PrevTexture = Host::ShaderProperty::PropertyToID("PrevTexture");
    static inline const int32_t Property_PivotUV = Host::ShaderProperty::PropertyToID("PivotUV");
    static inline const int32_t Property_ProjectionMatrix =
        Host::ShaderProperty::PropertyToID("ProjectionMatrix");
    static inline const int32_t Property_ProjectionColor =
        Host::ShaderProperty::PropertyToID("ProjectionColor");
    static inline const int32_t Property_Opacity = Host::ShaderProperty::PropertyToID("_Opacity");
    // The name comes from the host's constant, so the id follows if the host renames the property.
    static inline const int32_t Property_LightMap =
        Host::ShaderProperty::PropertyToID(Host::ShaderProperty::LightMap);
    static inline const int32_t Property_LightColorTint =
        Host::ShaderProperty::PropertyToID("_LightColorTint");
    static inline const int32_t Property_SrcBlend = Host::ShaderProperty::PropertyToID("_SrcBlend");
    static inline const int32_t Property_DstBlend = Host::ShaderProperty::PropertyToID("_DstBlend");
    static inline const int32_t Property_ForceTransparent =
        Host::ShaderProperty::PropertyToID("_ForceTransparent");
    static inline const int32_t Property_Desaturate = Host::ShaderProperty::PropertyToID("_Desaturate");

    // The ids are made with the program's static initialisation; calling this only names the moment.
    static void Touch() {}
    static bool IsUVStartAtTop() { return false; }
};

}  // namespace OstrelLib::Engine
