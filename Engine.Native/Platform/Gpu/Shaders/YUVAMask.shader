#vertex World
#fragment YUVAMask
