#vertex Shadow3D
#fragment Shadow3D
