#vertex Granny3D
#fragment Granny3D
