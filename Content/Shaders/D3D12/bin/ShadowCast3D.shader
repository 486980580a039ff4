#vertex ShadowCast3D
#fragment ShadowCast3D
