// The simulation uniform block as every engine function sees it. The bytes
// are the ones src/render/SimulationUniforms.h lays out: every three-component
// field is declared as a vec4 (its fourth lane is always 0) because std140
// would otherwise pack the next scalar into the spare lane, and every gap is a
// named uint so no member moves when a neighbour changes. Only float, uint,
// vec2, uvec2 and vec4 members appear, so std140 places each at the offset the
// C++ side asserts.
//
// A function that receives the block at another bytes index than 0 defines
// SIMULATION_UNIFORMS_INDEX before including this section.

//@shared simulation_uniforms
#ifndef SIMULATION_UNIFORMS
#define SIMULATION_UNIFORMS
#ifndef SIMULATION_UNIFORMS_INDEX
#define SIMULATION_UNIFORMS_INDEX 0
#endif
layout(std140, binding = HL_BUFFER(SIMULATION_UNIFORMS_INDEX)) uniform SimulationUniforms {
    // Frame, cursor and common controls
    uvec2 gridSize;
    float dt;
    float time;
    vec2 cursorPosition;
    vec2 cursorVelocity;
    vec2 cursorAcceleration;
    float masterIntensity;
    float lineBrightness;
    float cursorForce;
    float windowForce;
    float damping;
    float lineDensity;
    float lineWidth;
    uint padding68_0;
    vec2 displaySize;
    uint windowInfluenceEnabled;
    uint autoPilotEnabled;
    float autoPilotSpeed;

    // Smoke
    float smokeDensity;
    float smokeCoverage;
    float smokeCloudDominance;
    float smokeSoftness;
    float smokeTurbulence;
    float smokeGlow;
    float smokeParticleCoverage;
    float smokeParticleVisibility;

    // Magnetic
    float magneticFilingDensity;
    float magneticFilingLength;
    float magneticFilingThickness;
    float magneticCursorMagnetism;
    float magneticWindowCoupling;
    float magneticFilamentSharpness;
    float magneticLightIntensity;
    float magneticLightRadius;
    uint padding156_0;
    vec4 magneticFilamentColor;
    uint magneticHoverGlowEnabled;
    uint magneticMode;

    // Glyph swarm
    float glyphDensity;
    float glyphBaseSize;
    float glyphSizeRandomness;
    float glyphHoverScale;
    float glyphNeighborRadius;
    float glyphNeighborInfluence;
    float glyphMotionInfluence;
    float glyphLookAtStrength;
    uint glyphScaleEnabled;
    uint glyphHoverGlowEnabled;
    uint glyphNeighborEnabled;
    uint glyphLookAtEnabled;
    uint glyphSourceMode;
    uint glyphEmojiUseTint;

    // ASCII
    float asciiDensity;
    float asciiBaseSize;
    float asciiSizeRandomness;
    float asciiHoverScale;
    uint asciiHoverGlowEnabled;
    float asciiHoverShuffleSpeed;
    float asciiPadding0;
    float asciiHoverShuffleRadius;
    uint asciiImageHoverShuffleEnabled;
    float asciiMotionInfluence;
    float asciiFocusRadius;
    float asciiPulseAmount;
    float asciiOpacity;
    uint asciiGlyphCount;
    uint asciiAtlasColumns;
    uint asciiAtlasRows;
    uint asciiModeImage;
    uint asciiHasImage;
    uint asciiImageSizingMode;
    uint padding316_0;
    vec2 asciiImageSize;
    uint padding328_0;
    uint padding328_1;
    vec4 asciiImageLevels;  // xyz; w is always 0
    uint asciiImageAutoLevels;
    float asciiImageBlackPoint;
    float asciiImageWhitePoint;
    float asciiImageGamma;

    // Liquid glass
    float liquidGlassRefraction;
    float liquidGlassEdgeLensing;
    float liquidGlassFresnel;
    float liquidGlassSpecular;
    float liquidGlassChromaticAberration;
    float liquidGlassSurfaceScale;
    float liquidGlassSurfaceSpeed;
    float liquidGlassRippleAmplitude;
    float liquidGlassRippleFrequency;
    float liquidGlassRippleDecay;
    float liquidGlassCursorRadius;
    float liquidGlassCursorResponse;
    float liquidGlassBlur;
    float liquidGlassContrastBoost;
    float liquidGlassTintOpacity;
    float liquidGlassBrightness;
    float liquidGlassSaturation;
    uint liquidGlassImageSizingMode;
    uint liquidGlassClearTintMode;
    uint liquidGlassHasImage;
    uint liquidGlassLensEnabled;
    uint padding452_0;
    vec2 liquidGlassImageSize;
    uint liquidGlassLensShape;
    uint liquidGlassLensShowBorder;
    float liquidGlassLensSize;
    float liquidGlassLensCornerRadius;
    float liquidGlassLensEdgeSoftness;
    float liquidGlassLensCutIntensity;
    float liquidGlassLensMagnification;
    float liquidGlassLensRefractionBoost;
    float liquidGlassLensBorderWidth;
    float liquidGlassLensPadding0;

    // Pulse
    float pulseDensity;
    float pulseThickness;
    float pulsePropagationSpeed;
    float pulseDamping;
    float pulseGlow;
    float pulseTurbulence;
    float pulseFill;
    float pulseCursorResponse;
    float pulseWindowResponse;

    // Net
    float netDensity;
    float netLineThickness;
    float netHoleSize;
    float netHoleVariation;
    float netNeighborEffect;
    float netCursorInfluence;
    float netDamping;
    float netAutoWaveIntensity;
    float netAutoWaveSpeed;
    uint netHoleShape;
    uint netPadding0;
    uint netPadding1;
    uint netPadding2;
    vec4 netColor;  // xyz; w is always 0
    float netColorPadding;

    // Math
    uint mathPreset;
    uint mathPadding0;
    uint mathPadding1;
    uint mathPadding2;
    float mathA;
    float mathB;
    float mathC;
    float mathD;
    float mathE;
    float mathScale;
    float mathThickness;
    float mathContrast;
    float mathFlowSpeed;
    float mathRotation;
    uint padding668_0;
    vec2 mathPadding3;

    // Helix
    float helixRadius;
    float helixPitch;
    float helixStrandThickness;
    float helixCameraDistance;  // the camera distance
    float helixPadding3;
    float helixTwistSpeed;
    float helixPhaseOffset;
    float helixDepthShading;
    float helixWobble;
    uint padding716_0;
    vec4 helixPadding0;  // xyz; w is always 0
    vec4 helixStrandColor;  // xyz; w is always 0
    float helixPadding1;
    uint padding756_0;
    uint padding756_1;
    uint padding756_2;
    vec4 helixInstancePosition;  // the position of the instance being drawn; w is always 0
    float helixPadding2;
    uint padding788_0;
    uint padding788_1;
    uint padding788_2;
    vec4 helixPadding4;  // xyz; w is always 0
    float helixRotation;

    // Tide
    float tidePrimaryPeriod;
    float tideSecondaryPeriod;
    float tideWaveAmplitude;
    float tidePhaseOffset;
    float tideShorelineDamping;
    float tideFoamThreshold;
    float tideRefractionStrength;
    float tideBeatSharpness;
    float tideDepthGradient;
    float tideLongshoreDrift;
    float tideMoonPull;
    float tideFoamPersistence;
    uint tideBreathingSync;
    uint tidePadding0;
    uint tidePadding1;
    uint tidePadding2;

    // Neon
    uint neonFlickerEnabled;
    uint neonWireStyle;
    uint neonPadding0;
    uint neonPadding1;
    float neonFlickerAmount;
    float neonGlowIntensity;
    float neonTubeThickness;
    float neonWireThickness;
    float neonPulseSpeed;
    float neonJitterAmount;
    float neonScanlineAmount;
    float neonWireColorMix;

    // Weather
    uint weatherRainEnabled;
    uint weatherSnowEnabled;
    uint weatherFogEnabled;
    uint weatherSunEnabled;
    uint weatherLightningEnabled;
    uint weatherPadding0;
    uint weatherPadding1;
    uint weatherPadding2;
    float weatherSharedWindDirection;
    float weatherSharedWindSpeed;
    float weatherSharedTurbulence;
    float weatherAmbientDimness;
    float weatherRainRate;
    float weatherRainDropLength;
    float weatherRainDropThickness;
    float weatherRainFallSpeed;
    float weatherRainSplashEnabled;
    float weatherRainSplash;
    float weatherRainSplashSize;
    float weatherRainSplashSpread;
    float weatherRainSplashVerticalSpread;
    float weatherRainSplashSpeed;
    float weatherRainSplashGravity;
    float weatherSnowRate;
    float weatherSnowParticleSize;
    float weatherSnowFallSpeed;
    float weatherSnowFlutter;
    float weatherSnowAccumulate;
    float weatherSnowMelt;
    float weatherSnowBrightness;
    float weatherFogSpeed;
    float weatherFogGlow;
    float weatherFogBrightness;
    float weatherFogCoverage;
    float weatherFogParticleCoverage;
    float weatherFogParticleVisibility;
    float weatherFogPadding0;
    uint padding1080_0;
    uint padding1080_1;
    vec4 weatherFogColor;  // xyz; w is always 0
    vec2 weatherSunPosition;
    uint padding1112_0;
    uint padding1112_1;
    vec4 weatherSunColor;  // xyz; w is always 0
    float weatherSunIntensity;
    float weatherSunBrightness;
    float weatherSunRadius;
    float weatherSunSoftness;
    float weatherSunWarmth;
    float weatherLightningFrequency;
    float weatherLightningFlashIntensity;
    float weatherLightningBoltLength;
    float weatherLightningBranchComplexity;
    float weatherLightningThickness;
    float weatherLightningDecay;
    float weatherBottomCollisionY;
    float weatherBottomBandHeight;
    uint weatherRainCount;
    uint weatherSnowCount;
    uint weatherPadding3;
    uint weatherPadding4;
    uint weatherPadding5;
    uint weatherPadding6;
    float weatherPadding7;
    float weatherPadding8;
    float weatherPadding9;
    float weatherPadding10;
    uint padding1228_0;

    // Space
    vec2 spaceBlackHolePosition;
    float spaceBlackHoleRadius;
    float spaceLensingStrength;
    float spaceLensingFalloff;
    float spacePhotonRingIntensity;
    float spaceDiskInnerRadius;
    float spaceDiskOuterRadius;
    float spaceDiskThickness;
    float spaceDiskSpin;
    float spaceDiskTurbulence;
    float spaceDiskInclination;
    float spaceGasCloudDensity;
    float spaceGasCloudScale;
    float spaceStarDensity;
    float spaceStarSize;
    float spaceExposure;
    float spaceBloom;
    float spaceQuality;
    uint spaceAdaptiveQualityEnabled;
    float spaceTimeScale;
    float spaceColorTemperature;
    float spaceLensedArcIntensity;
    float spaceLensedArcThickness;
    float spaceViewElevation;
    float spaceViewAzimuth;
    float spaceInfallSpeed;
    float spaceInfallDirection;
    float spaceStarDisappearThreshold;
    uint padding1348_0;
    uint padding1348_1;
    uint padding1348_2;
    vec4 spaceStarColor;  // xyz; w is always 0
    vec4 spaceCloudColor;  // xyz; w is always 0
    float spaceBackgroundOpacity;
    float spaceStarStretch;
    float spacePadding0;
    float spacePadding1;

    // Neon motion
    float neonFloatingSpeed;
    float neonFloatingAmplitude;
    float neonRotationSpeed;
    float neonRotationAmount;
    float neonStaticAngle;
    float neonMotionPadding;
} uniforms;
#endif
