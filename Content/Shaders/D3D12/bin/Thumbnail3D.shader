#vertex Thumbnail3D
#fragment Thumbnail3D
